/*
 * Allocates a run of size n and links it right after r, moving the tail if r was last.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__InsertRunAfter(gdx_parm_run* r, int n, gdx_parm_run** tail, gdx_parm_run** out) {
    if (const KXX_CODE rc = gdx__NewParmRun(n, out)) return rc;
    (*out)->next = r->next;
    r->next = *out;
    if (*tail == r) *tail = *out;
    return 0;
}

