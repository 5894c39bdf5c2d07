#include "dxf/dnfp.h"
#include "kit/drawing.h"
#include "kxelib/mpm/mpm.h"

void dnfp__CheckKit() {
    // What the kit tells of how a load went (a converter's release, a release newer than its
    // own, reals it took as 0) is no failure: a warning.
    if (int e = adError(); e != 0) {
        const bool notice = e == kit::kErrNewerRelease || e == kit::kErrDwgConverted || e == kit::kErrRealsTaken;
        mpm__IssueError(0, DXFI_TRELLIFORM_ERR, notice ? MPM_WARNING : MPM_ERROR, adErrorStr(e));
    }
    adErrorClear();
}
