/*
 * Turns the range into ascending break parameters, then evaluates offset points between them and
 * appends them through one shared helper. The chord method holds back each piece's start point
 * until the piece is settled and adds the end of the range last; the other methods add the start
 * first and then step forward. A reversed range therefore still gives points in rising parameter
 * order.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"

// The offset of a NURBS curve over [t0, t1] within its bounds, knot span by knot span: chord
// subdivision under the tolerance method, pnts_per_seg points per span under method 3, else the
// settings' count over the whole range.
KXX_CODE gdx__ApproxOffsetNurbCurve(int /*options*/, const gdx_nurb_curve* c, const double* N,
                                    double d, double t0, double t1) {
    gdx_approx_data* ws = gdx__ApproxData;
    // With bounds 0 to 4, a request from 5 to 1 becomes a = 1, b = 4.
    const double a = std::max(std::min(t0, t1), c->bounds[0]);
    const double b = std::min(std::max(t0, t1), c->bounds[1]);
    if (!(b > a)) return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
    // Comparing with the last break makes repeated knots count once, and knots within tolerance of
    // either end are dropped so no sliver span arises. Knots 0, 0, 1, 1, 2, 2 over 0.5 to 2 give
    // 0.5, 1, 2.
    std::vector<double> breaks{a};
    for (int k = 0; k < c->num_of_knots; ++k)
        if (c->knots[k] > breaks.back() + gdx_Tol(KNOT_TOL) && c->knots[k] < b - gdx_Tol(KNOT_TOL))
            breaks.push_back(c->knots[k]);
    breaks.push_back(b);
    const auto add = [&](const double* P, double t, double tol) {
        return gdx__AddApproxPointCurvParm(P, tol, t, c->bounds[0], c->bounds[1]);
    };
    double Pa[3];
    if (const KXX_CODE rc = gdx__EvalOffNurbCurvePnt(0, c, N, d, a, Pa)) return rc;
    if (ws->method == GDX_APPROX_CHORD) {
        // A degree's worth of first pieces per span keeps the midpoint test from being fooled.
        const int pieces = std::max(1, static_cast<int>(c->degree));
        double ta = a, Pb[3];
        for (std::size_t s = 0; s + 1 < breaks.size(); ++s)
            for (int k = 1; k <= pieces; ++k) {
                const double tb = k == pieces ? breaks[s + 1]
                                              : breaks[s] + (breaks[s + 1] - breaks[s]) * k / pieces;
                if (const KXX_CODE rc = gdx__EvalOffNurbCurvePnt(0, c, N, d, tb, Pb)) return rc;
                double tm = 0.0, Pm[3];
                if (gdx__OffNurbCurvSubDivCritMet(0, c, N, d, ta, tb, Pa, Pb, &tm, Pm)) {
                    if (const KXX_CODE rc = add(Pa, ta, ws->tolerance)) return rc;
                    ta = tb;
                    std::copy(Pb, Pb + 3, Pa);
                } else if (const KXX_CODE rc = gdx__SubDivOffNurbCurv(0, c, N, d, &ta, tb, Pa, Pb)) {
                    // The next piece starts from ta and Pa, so the subdivision has to leave both
                    // at the end of this one.
                    return rc;
                }
            }
        return add(Pa, b, ws->tolerance);
    }
    if (const KXX_CODE rc = add(Pa, a, 0.0)) return rc;
    const auto run = [&](double from, double to, int n, double tol) -> KXX_CODE {
        // Starts at 1 because the previous run, or the first add, already supplied the point at
        // from. With n = 3 over 0 to 2 it adds 1 and 2.
        for (int i = 1; i < n; ++i) {
            const double t = i == n - 1 ? to : from + (to - from) * i / (n - 1);
            double P[3];
            if (const KXX_CODE rc = gdx__EvalOffNurbCurvePnt(0, c, N, d, t, P)) return rc;
            if (const KXX_CODE rc = add(P, t, tol)) return rc;
        }
        return 0;
    };
    if (ws->method == GDX_APPROX_PER_SEG) {
        for (std::size_t s = 0; s + 1 < breaks.size(); ++s)
            if (const KXX_CODE rc = run(breaks[s], breaks[s + 1], std::max(2, ws->settings->pnts_per_seg),
                                        ws->tolerance))
                return rc;
        return 0;
    }
    return run(a, b, std::max(2, ws->settings->num_of_pnts), 0.0);
}
