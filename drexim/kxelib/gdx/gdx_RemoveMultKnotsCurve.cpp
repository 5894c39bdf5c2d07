/*
 * Strips knots that gdx__SurplusKnots flags as surplus, together with the control points it flags,
 * and then repairs breaks in the curve. The two steps are independent: either may run without the
 * other, and each sets changed once it succeeds. The repair comes second, so it works on the
 * arrays already shortened.
 */
#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
KXX_CODE RemoveMultKnotsCurveBody(int /*options*/, gdx_nurb_curve* curve, int* changed) {
    *changed = 0;
    const int nk = curve->num_of_knots, np = curve->num_of_ctrl_pts;
    std::vector<char> drop_knot, drop_point;
    bool broken = false;
    if (const KXX_CODE rc =
            gdx__SurplusKnots(curve->knots, nk, curve->order, np, &drop_knot, &drop_point, &broken))
        return rc;
    // Arrays are copied only when a knot goes.
    if (std::find(drop_knot.begin(), drop_knot.end(), 1) != drop_knot.end()) {
        std::vector<double> knots, pts;
        knots.reserve(static_cast<std::size_t>(nk));
        pts.reserve(4 * static_cast<std::size_t>(np));
        for (int i = 0; i < nk; ++i)
            if (!drop_knot[i]) knots.push_back(curve->knots[i]);
        // The kept points are chosen by their own flags, four doubles each; the knot flags cannot
        // be used here because the two arrays differ in length.
        for (int i = 0; i < np; ++i)
            if (!drop_point[i])
                pts.insert(pts.end(), curve->ctrl_pts + 4 * i, curve->ctrl_pts + 4 * i + 4);
        if (const KXX_CODE rc =
                gdx__SetNurbArrays(curve, static_cast<int>(knots.size()), knots.data(),
                                   static_cast<int>(pts.size() / 4), pts.data()))
            return rc;
        *changed = 1;
    }
    // If this step fails, changed may already be 1 from the knots removed above.
    if (broken) {
        if (const KXX_CODE rc = gdx_DiscontToContNurbCurve(0, curve)) return rc;
        *changed = 1;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx_RemoveMultKnotsCurve(int options, gdx_nurb_curve* curve, int* changed) {
    // Its own work memory failing is posted as an error, not as fatal.
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return RemoveMultKnotsCurveBody(options, curve, changed); }, MPM_ERROR);
}
