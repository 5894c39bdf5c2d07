#include "kxelib/gdx/gdx_parmspace_int.h"

// A repair that cannot be made leaves the curve as it stands; the caller judges the result by
// its control points alone.
KXX_CODE gdx__ModelToParmUtility5(int /*options*/, gdx_nurb_curve* curve,
                                  const gdx_nurb_surf* surface) {
    const double b[4] = {surface->u_bounds[0], surface->u_bounds[1], surface->v_bounds[0],
                         surface->v_bounds[1]};
    gdx__ClampParmCurveToRect(curve, b);
    return 0;
}
