#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__GenModelToParmUtility5(int /*options*/, gdx_nurb_curve* curve, MDA_PTR surface) {
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    return gdx__ClampParmCurveToRect(curve, b);
}
