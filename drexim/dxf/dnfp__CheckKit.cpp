#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

void dnfp__CheckKit() {
    if (int e = adError(); e != 0)
        mpm__IssueError(0, DXFI_TRELLIFORM_ERR, MPM_ERROR, adErrorStr(e));
    adErrorClear();
}
