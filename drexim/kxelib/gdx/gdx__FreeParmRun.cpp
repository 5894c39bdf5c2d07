/*
 * Frees parameter runs, one alone or a whole linked list.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_parmspace_int.h"

void gdx__FreeParmRun(gdx_parm_run* run) {
    if (run == nullptr) return;
    std::free(run->uv_pnts);
    std::free(run);
}

void gdx__FreeParmRuns(gdx_parm_run* head) {
    while (head != nullptr) {
        // Read before the run is freed, since the link lies inside it.
        gdx_parm_run* next = head->next;
        gdx__FreeParmRun(head);
        head = next;
    }
}
