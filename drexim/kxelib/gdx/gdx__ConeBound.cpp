#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__ConeBound(int /*options*/, MDA_PTR surf, double fraction, double lo, double hi,
                        int* changed) {
    *changed = 0;
    return gdx__BoundInPlace<gdx_cone>(surf, GDX_CONE_TF, [&](gdx_cone* c, bool* modified) {
        // A bounded cone is never re-based.
        if (c->top_parm >= -gdx_Tol(ZERO_TOL)) return 0;
        const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
        if (lo > -tol && c->radius < tol) {
            c->top_parm = hi * (1 + fraction);
            *modified = true;
            return 0;
        }
        if (c->angle <= 0.0 || c->angle >= std::numbers::pi / 2)
            return mpm__SetError(0, GDX_CONE_INVALID_ANGLE, MPM_ERROR, surf);
        // The distance from the centre back to the apex along the axis.
        const double a = c->radius < tol ? 0.0 : c->radius / std::tan(c->angle);
        *modified = true;
        if (a >= -lo || hi + a >= -lo - a) {
            // The boundary lies, or mostly lies, on the nappe that opens along the axis.
            c->top_parm = (hi + a) * (1 + fraction);
            if (a == 0.0) return 0;
            c->radius = 0.0;
            *changed = 1;
            return mth_OffsetPointAlongAxis(0, c->center, -a, c->axis_vec, c->center);
        }
        *changed = 1;
        if (a != 0.0)
            if (const KXX_CODE rc = mth_OffsetPointAlongAxis(0, c->center, -a, c->axis_vec, c->center))
                return rc;
        for (double& x : c->axis_vec) x = -x;
        c->radius = 0.0;
        c->top_parm = -(lo + a) * (1 + fraction);
        return 0;
    });
}
