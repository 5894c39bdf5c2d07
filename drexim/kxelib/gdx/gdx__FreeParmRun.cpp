#include <cstdlib>

#include "kxelib/gdx/gdx_parmspace.h"

void gdx__FreeParmRun(gdx_parm_run* run) {
    if (run == nullptr) return;
    std::free(run->uv_pnts);
    std::free(run);
}
