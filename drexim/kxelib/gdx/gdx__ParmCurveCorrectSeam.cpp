#include <cmath>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/mth/mth.h"

// A straight parameter curve on a seam that its loop runs the wrong way for that side (a
// counter-clockwise loop runs down u min, up u max, right along v min, left along v max) is the
// copy of the seam on the other side: it is moved there by one period.
KXX_CODE gdx__ParmCurveCorrectSeam(int /*options*/, MDA_PTR parm, MDA_PTR surface, int sense,
                                   int* moved) {
    *moved = 0;
    int u_closed = 0, v_closed = 0;
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &u_closed, &v_closed)) return rc;
    if (u_closed == 0 && v_closed == 0) return 0;
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    double ends[6];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, parm, 0.0, 0, ends)) return rc;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, parm, 1.0, 0, ends + 3))
        return rc;
    const double pst = gdx_Tol(PARM_SPACE_PNT_TOL);
    std::int32_t side = 0, direction = 0, partial = 0;
    if (const KXX_CODE rc = mth_PointsOnBounds(0, ends, b, pst, &side, &direction, &partial))
        return rc;
    if (side == 0) return 0;
    int linear = 0;
    if (const KXX_CODE rc = gdx_IsCurveLinear(0, parm, 10 * pst, &linear)) return rc;
    if (linear == 0) return 0;
    // Direction along the side as the loop runs it: 1 increasing, 2 decreasing.
    const int running = sense != 0 ? direction : 3 - direction;
    double du = 0.0, dv = 0.0;
    if (u_closed != 0) {
        if (side == 1 && running == 1) du = b[1] - b[0];
        if (side == 3 && running == 2) du = b[0] - b[1];
    }
    if (v_closed != 0) {
        if (side == 4 && running == 2) dv = b[3] - b[2];
        if (side == 2 && running == 1) dv = b[2] - b[3];
    }
    if (std::fabs(du) <= pst && std::fabs(dv) <= pst) return 0;
    const double shift[12] = {1, 0, 0, du, 0, 1, 0, dv, 0, 0, 1, 0};
    if (const KXX_CODE rc = gdx_TransformCurve(0, parm, shift)) return rc;
    *moved = 1;
    return 0;
}
