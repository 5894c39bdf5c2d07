/*
 * Tests whether a surface meets itself in one direction by evaluating a point on each of two
 * opposite edges and comparing their distance with the model space tolerance.
 */
#include <cmath>

#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_surface.h"

// Closed in a direction when the middle points of its two ends meet.
KXX_CODE gdx__ApproxCheckSurfClosure(int /*options*/, const void* surface, int direction,
                                     int* closed) {
    double a[3], b[3];
    // Direction 1 compares (0, 0.5) with (1, 0.5); any other value compares (0.5, 0) with (0.5,
    // 1).
    const bool u = direction == 1;
    if (const KXX_CODE rc = gdx__EvalSurfacePnt(GDX_EVAL_NORMALISED, surface, u ? 0.0 : 0.5,
                                                u ? 0.5 : 0.0, a))
        return rc;
    if (const KXX_CODE rc = gdx__EvalSurfacePnt(GDX_EVAL_NORMALISED, surface, u ? 1.0 : 0.5,
                                                u ? 0.5 : 1.0, b))
        return rc;
    *closed = std::sqrt(gdx__Dist2(a, b)) <= gdx_Tol(MODEL_SPACE_PNT_TOL) ? 1 : 0;
    return 0;
}
