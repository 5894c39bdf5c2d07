/*
 * Finds where a surface that closes to a point at both ends is farthest from the line through
 * those two poles. Both boundary lines of the chosen direction must collapse; the line from pole
 * to pole at 0 of the other parameter is then sampled for the widest place. A surface without two
 * poles is no error: found stays 0, the return code is 0 and uv is left alone.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// Whether the boundary line at the normalised value collapses to a point (written to pole).
KXX_CODE gdx__PoleLine(MDA_PTR surface, bool v_lines, double at, double* pole, bool* is_pole) {
    constexpr int kPoints = 10;
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    *is_pole = true;
    // Eleven points, 0 to 1 in steps of 0.1, are held against the first, and one beyond the
    // tolerance ends the scan.
    for (int i = 0; i <= kPoints && *is_pole; ++i) {
        const double t = double(i) / kPoints;
        double p[3];
        if (const KXX_CODE rc = gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surface, v_lines ? t : at,
                                                   v_lines ? at : t, p))
            return rc;
        if (i == 0)
            std::copy_n(p, 3, pole);
        else if (mth_GetDistance(3, p, pole) > tol)
            *is_pole = false;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx__Find2PoleSurfMaxParm(int /*options*/, MDA_PTR surface, int direction, int* found,
                                   double* uv) {
    *found = 0;
    // A nonzero direction tests the lines v = 0 and v = 1, so the search then runs along v at u =
    // 0.
    const bool v_lines = direction != 0;
    double A[3], B[3];
    bool pole = false;
    if (const KXX_CODE rc = gdx__PoleLine(surface, v_lines, 0.0, A, &pole)) return rc;
    if (!pole) return 0;
    if (const KXX_CODE rc = gdx__PoleLine(surface, v_lines, 1.0, B, &pole)) return rc;
    if (!pole) return 0;
    double axis[3];
    mth_SubtractVector(3, A, B, axis);
    mth_UnitizeVector(3, axis, axis);
    // The line of the other direction at 0, from pole to pole, finely sampled.
    constexpr int kPoints = 200;
    double best = 0.0;
    for (int i = 1; i < kPoints; ++i) {
        const double t = double(i) / kPoints, u = v_lines ? 0.0 : t, v = v_lines ? t : 0.0;
        double p[3], d = 0.0, foot[3];
        if (const KXX_CODE rc = gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surface, u, v, p))
            return rc;
        mth_GetVectorRadPoint(A, axis, p, &d, foot);
        // The answer is one of the samples, spaced 0.005 apart, not a refined maximum; of equal
        // distances the first is kept.
        if (d > best) best = d, uv[0] = u, uv[1] = v;
    }
    *found = best > 0.0;
    return 0;
}
