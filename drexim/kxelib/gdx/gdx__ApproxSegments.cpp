/*
 * Tessellates a curve, given as an evaluator and a list of break parameters, into the current
 * workspace. The first point is added once, and each span between breaks then adds only the points
 * after its start, so shared breaks are not doubled. Spans are halved to a tolerance under the
 * chord method and divided evenly otherwise.
 */
#include "kxelib/gdx/gdx_approx_int.h"

namespace {
// Adds the points of (ta, tb], halving while the chord's midpoint lies farther than the tolerance
// from the curve's midpoint.
KXX_CODE gdx__ApproxChord(GDX_APPROX* ws, const GDX_POINT_EVAL& eval, double ta, const double* a,
                          double tb, const double* b, double t0, double t1) {
    const double tm = 0.5 * (ta + tb);
    double m[3];
    if (const KXX_CODE rc = eval(tm, m)) return rc;
    double mid[3];
    for (int c = 0; c < 3; ++c) mid[c] = 0.5 * (a[c] + b[c]);
    if (gdx__Dist2(mid, m) > ws->tolerance_sq ||
        !gdx__QuartersNearChord(eval, ta, tb, a, b, ws->tolerance_sq)) {
        // Stops the halving with an error when a piece gets too short, so the recursion always
        // ends.
        if (tm - ta < gdx_Tol(CONVERGE_TOL)) return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        if (const KXX_CODE rc = gdx__ApproxChord(ws, eval, ta, a, tm, m, t0, t1)) return rc;
        return gdx__ApproxChord(ws, eval, tm, m, tb, b, t0, t1);
    }
    return gdx__AddApproxPointCurvParm(b, ws->tolerance, tb, t0, t1);
}
}  // namespace

KXX_CODE gdx__ApproxSegments(GDX_APPROX* ws, const std::vector<double>& breaks,
                             const GDX_POINT_EVAL& eval) {
    if (breaks.empty()) return 0;
    const double t0 = breaks.front();
    const double t1 = breaks.back();
    double a[3];
    if (const KXX_CODE rc = eval(t0, a)) return rc;
    if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(a, 0.0, t0, t0, t1)) return rc;
    const int n = ws->method == GDX_APPROX_PER_SEG ? std::max(2, ws->settings->pnts_per_seg)
                                                   : std::max(2, ws->settings->num_of_pnts);
    for (std::size_t s = 0; s + 1 < breaks.size(); ++s) {
        const double ta = breaks[s];
        const double tb = breaks[s + 1];
        // A repeated break makes an empty span, which would only add its end point again.
        if (tb <= ta) continue;
        if (ws->method == GDX_APPROX_CHORD) {
            double b[3];
            if (const KXX_CODE rc = eval(ta, a)) return rc;
            if (const KXX_CODE rc = eval(tb, b)) return rc;
            if (const KXX_CODE rc = gdx__ApproxChord(ws, eval, ta, a, tb, b, t0, t1)) return rc;
            ws = gdx__ApproxData;
            continue;
        }
        for (int i = 1; i < n; ++i) {
            // Breaks 0, 1, 2 with n = 3 give 0, 0.5, 1, 1.5, 2. The span's last value is tb
            // itself, free of rounding.
            const double t = i == n - 1 ? tb : ta + (tb - ta) * i / (n - 1);
            double p[3];
            if (const KXX_CODE rc = eval(t, p)) return rc;
            if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(p, ws->tolerance, t, t0, t1))
                return rc;
            // Taken afresh after adding a point, so that the next step reads the workspace that is
            // current by then.
            ws = gdx__ApproxData;
        }
    }
    return 0;
}
