// The thickness class of an imported element from its DXF lineweight.
#include "aimp/aimp.h"
#include "axtx/axtx_run.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

int aicr__ThicknessClass(double w) {
    // Written as comparisons that fail for a value that is not a number, which takes class 1.
    if (w >= 90) return 6;
    if (w >= 70) return 5;
    if (w >= 50) return 4;
    if (w >= 30) return 3;
    if (w >= 16) return 2;
    return 1;
}

KXX_CODE aicr_SetElementThicknessFromLineweight(int element, double lineweight) {
    const int model = axtx__GetVlkModel(), thickness = aicr__ThicknessClass(lineweight);
    int ier = 0;
    if (gicthk(&model, &element, &thickness, &ier) != 0 || ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "gicthk",
                             "aimp_SetElementThicknessFromLineweight");
    }
    return 0;
}
