/*
 * Walks the knot spans of a NURBS curve, keeps those whose control points lie on one line, and
 * hands back the parameter ranges of the merged straight stretches as start and end pairs, or null
 * and zero when there are none.
 */
#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

// Spans whose p + 1 control points are collinear are straight; neighbouring straight spans that
// continue one line are merged into one run.
KXX_CODE gdx__FindNurbCurveLinearSegs(int /*options*/, const gdx_nurb_curve* curve, double** ranges,
                                      int* count) {
    *ranges = nullptr;
    *count = 0;
    const int p = curve->degree;
    const double* U = curve->knots;
    const double tend = U[curve->num_of_knots - p - 1];
    std::vector<double> pts(3 * curve->num_of_ctrl_pts);
    for (int i = 0; i < curve->num_of_ctrl_pts; ++i)
        gdx__GetNurbCurveCtrlPoint(curve, i, &pts[3 * i]);
    const double atol = gdx_Tol(ANGLE_TOL);
    const auto collinear = [&](int first, int last) {
        return mth_PointsCollinear(&pts[3 * first], last - first + 1, 3, 0.0, atol) != 0;
    };
    struct Span {
        int i, j;
    };
    std::vector<Span> spans;
    for (int i = p, j = p + 1;;) {
        if (collinear(i - p, i)) spans.push_back({i, j});
        if (U[j] == tend || j >= curve->num_of_knots - 1) break;
        while (j + 1 < curve->num_of_knots && U[j + 1] == U[j]) ++j;
        // With degree 3 and knots 0 0 0 0 1 1 2 2 2 2, i goes from 3 to 5, so control points 0 to
        // 3 and then 2 to 5 are tested.
        i = j;
        j = j + 1;
    }
    if (spans.empty()) return 0;
    std::vector<double> runs;
    Span run = spans[0];
    for (std::size_t k = 1; k < spans.size(); ++k) {
        const Span& next = spans[k];
        // The whole merged run is tested, not just the neighbouring pair, so a slow bend cannot
        // build up over many spans.
        if (U[next.i] == U[run.j] && collinear(run.i - p, next.j - 1)) {
            run.j = next.j;
        } else {
            runs.insert(runs.end(), {U[run.i], U[run.j]});
            run = next;
        }
    }
    runs.insert(runs.end(), {U[run.i], U[run.j]});
    const KXX_CODE rc = gdx__HandOutDoubles(runs, ranges, count);
    *count /= 2;
    return rc;
}
