/*
 * Sets the planar and xy_planar flags of a NURBS curve, and its plane normal, from its control
 * points. The points are divided by their weights and tested together against one plane.
 */
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

namespace {
KXX_CODE SetNurbCurvePlanarFlagBody(int /*options*/, gdx_nurb_curve* curve, double tol) {
    const int n = curve->num_of_ctrl_pts;
    std::vector<double> pts(3 * n);
    for (int i = 0; i < n; ++i) {
        const double* P = curve->ctrl_pts + 4 * i;
        // A weight of zero or less cannot be divided out usefully, so both flags are cleared and
        // the normal is left as it was.
        if (P[3] <= 0.0) {
            curve->planar = curve->xy_planar = 0;
            return 0;
        }
        for (int c = 0; c < 3; ++c) pts[3 * i + c] = P[c] / P[3];
    }
    double d = 0.0;
    const int r = mth_PointsInPlane(0, pts.data(), n, tol, curve->plane_normal, &d);
    double* normal = curve->plane_normal;
    if (r <= 0) {
        curve->planar = 0;
        // Result -2 still sets xy_planar and keeps the normal, though planar is cleared.
        curve->xy_planar = r == -2;
        if (r != -2) normal[0] = normal[1] = normal[2] = 0.0;
        return 0;
    }
    // A straight curve lies in many planes, so it is not marked planar. The scan ends at the first
    // three neighbours out of line; with two points there is none, and the curve counts as a line.
    bool line = true;
    for (int i = 0; i + 2 < n && line; ++i)
        line = mth_CheckColin(3, tol, &pts[3 * i], &pts[3 * i + 3], &pts[3 * i + 6]) != 0;
    curve->planar = line ? 0 : 1;
    curve->xy_planar = r == 2;
    if (!curve->planar && !curve->xy_planar) normal[0] = normal[1] = normal[2] = 0.0;
    return 0;
}
}  // namespace

KXX_CODE gdx_SetNurbCurvePlanarFlag(int options, gdx_nurb_curve* curve, double tol) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return SetNurbCurvePlanarFlagBody(options, curve, tol); });
}
