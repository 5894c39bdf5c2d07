#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

// A run of more than p equal interior knots breaks the curve: its two end points become one at
// their midpoint and one copy of the knot goes.
namespace {
KXX_CODE DiscontToContNurbCurveBody(int /*options*/, gdx_nurb_curve* curve) {
    std::vector<double> U(curve->knots, curve->knots + curve->num_of_knots);
    std::vector<double> P(curve->ctrl_pts, curve->ctrl_pts + 4 * curve->num_of_ctrl_pts);
    std::vector<int> joins;
    gdx__JoinBreaks(curve->degree, curve->num_of_ctrl_pts, &U, &joins);
    if (joins.empty()) return 0;
    for (const int a : joins) {
        for (int c = 0; c < 4; ++c) P[4 * a + c] = 0.5 * (P[4 * a + c] + P[4 * (a + 1) + c]);
        P.erase(P.begin() + 4 * (a + 1), P.begin() + 4 * (a + 2));
    }
    return gdx__SetNurbArrays(curve, static_cast<int>(U.size()), U.data(),
                              static_cast<int>(P.size() / 4), P.data());
}
}  // namespace

KXX_CODE gdx_DiscontToContNurbCurve(int options, gdx_nurb_curve* curve) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return DiscontToContNurbCurveBody(options, curve); });
}
