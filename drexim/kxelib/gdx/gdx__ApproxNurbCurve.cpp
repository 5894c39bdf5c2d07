/*
 * Tessellates a NURBS curve over its bounds into the shared approximation workspace. The bounds
 * are first snapped onto close knots; the workspace's method then selects equal parameter steps,
 * subdivision to the chord tolerance, a fixed count for each knot span or, for curves of degree 1,
 * the knots alone. The samplers walk the same knot range and append points with their parameters
 * in increasing order.
 */
#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
constexpr int kLeft = GDX_EVAL_LEFT;

// A snapped start leaves k on the last copy of its knot and a snapped end leaves m on the first
// copy, so the walk from k to m does not begin or finish among repeated knots.
struct NurbRange {
    int k, m;       // knot indices covering [ts, te]
    double ts, te;  // the bounds, snapped onto knots within KNOT_TOL
};

NurbRange gdx__NurbApproxRange(const gdx_nurb_curve* c) {
    const double* U = c->knots;
    const int nk = c->num_of_knots;
    const double tol = gdx_Tol(KNOT_TOL);
    NurbRange r{};
    r.k = gdx__FindKnot(0, U, nk, c->order, c->bounds[0]);
    r.ts = c->bounds[0];
    // A start just short of a knot would leave a sliver span, so it moves onto the knot. With
    // knots 0 0 1 2 2 and k found as 1, a start barely under 1 gives ts = 1 and k = 2.
    if (r.k + 1 < nk && U[r.k + 1] - r.ts <= tol && U[r.k + 1] != r.ts) {
        ++r.k;
        r.ts = U[r.k];
        while (r.k + 1 < nk && U[r.k] == U[r.k + 1]) ++r.k;
    }
    r.m = gdx__FindKnot(0, U, nk, c->order, c->bounds[1]) + 1;
    r.te = c->bounds[1];
    // The mirror case: an end barely past a knot falls back onto it, and m follows to the first
    // copy.
    if (r.m >= 1 && r.m < nk && r.te - U[r.m - 1] <= tol && U[r.m - 1] != r.te) {
        --r.m;
        r.te = U[r.m];
        while (r.m >= 1 && U[r.m - 1] == r.te) --r.m;
    }
    return r;
}

KXX_CODE gdx__Eval(int option, const gdx_nurb_curve* c, double t, double* P) {
    return gdx__EvalNurbCurveDerivs(option, c, t, 0, P);
}

// The range start, the distinct knots inside and the range end, each from the span on its left.
KXX_CODE gdx__NurbKnotSampling(const gdx_nurb_curve* c, const NurbRange& r) {
    const double* U = c->knots;
    const double tol = gdx_Tol(KNOT_TOL);
    for (int i = r.k; i <= r.m; ++i) {
        if (i > r.k && U[i] - U[i - 1] <= tol) continue;
        double merge = gdx__ApproxData->tolerance;
        double t = U[i];
        // The bounds stand in for the end knots, since the range may begin or stop inside a span.
        if (i == r.m) {
            t = r.te;
            merge = 0.0;  // the last knot point before it stays
        } else if (i == r.k) {
            t = r.ts;
        }
        double P[3];
        if (const KXX_CODE rc = gdx__Eval(kLeft, c, t, P)) return rc;
        if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(P, merge, t, r.ts, r.te)) return rc;
    }
    return 0;
}

// A knot of multiplicity above the degree breaks the curve: its span is evaluated from the left.
bool gdx__IsBreak(const gdx_nurb_curve* c, int i) {
    // Here i is the first copy of a knot. For degree 3 the test compares U[i] with U[i + 3], so it
    // takes four copies to make a break.
    return i + c->degree < c->num_of_knots &&
           c->knots[i + c->degree] - c->knots[i] <= gdx_Tol(KNOT_TOL);
}

// Walks the distinct spans in trial steps. A step whose chord meets the criterion stores its start
// point here; one that fails goes to gdx__SubDivNurbCurv. Either way the end of the step becomes
// the start of the next, and the span's last point is added after the loop.
KXX_CODE gdx__NurbTolerance(const gdx_nurb_curve* c, const NurbRange& r) {
    const double* U = c->knots;
    const double ktol = gdx_Tol(KNOT_TOL);
    const double ctol = gdx_Tol(CONVERGE_TOL);
    double P_cur[3], P_try[3];
    double t_cur = r.ts;
    if (const KXX_CODE rc = gdx__Eval(0, c, t_cur, P_cur)) return rc;
    for (int i = r.k + 1; i <= r.m; ++i) {
        if (U[i] - U[i - 1] <= ktol) continue;
        const double t_next = i == r.m ? r.te : U[i];
        const bool brk = i < r.m && gdx__IsBreak(c, i);
        const int option = brk ? kLeft : 0;
        // A span gets about as many trial steps as the degree: a cubic span from 0 to 3 starts
        // with steps near 1. The epsilon keeps rounding from leaving a tiny extra step at the end.
        double h = (t_next - t_cur) / c->degree + kGdxEpsilon;
        if (h < ctol) h = t_next - t_cur;
        double t_try = std::min(t_cur + h, t_next);
        if (const KXX_CODE rc = gdx__Eval(option, c, t_try, P_try)) return rc;
        double t_a = t_try;
        for (;;) {
            t_a = t_try;
            double t_mid = 0.0, P_mid[3];
            if (gdx__NurbCurvSubDivCritMet(option, c, 0, t_cur, t_a, P_cur, P_try, &t_mid, P_mid)) {
                if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(
                        P_cur, gdx__ApproxData->tolerance, t_cur, r.ts, r.te))
                    return rc;
            } else if (const KXX_CODE rc =
                           gdx__SubDivNurbCurv(option, c, 0, &t_cur, t_a, P_cur, P_try)) {
                return rc;
            }
            t_cur = t_a;
            for (int d = 0; d < 3; ++d) P_cur[d] = P_try[d];
            if (!(t_a + ktol < t_next)) break;
            t_try = std::min(t_a + h + kGdxEpsilon, t_next);
            if (const KXX_CODE rc = gdx__Eval(option, c, t_try, P_try)) return rc;
        }
        if (const KXX_CODE rc =
                gdx__AddApproxPointCurvParm(P_try, gdx__ApproxData->tolerance, t_a, r.ts, r.te))
            return rc;
        if (t_next == r.te) return 0;
        // The span's end was evaluated from the left, so the next span needs the point on the
        // other side of the break. A gap wider than the tolerance only raises a warning and the
        // walk goes on.
        if (brk) {
            if (const KXX_CODE rc = gdx__Eval(0, c, t_cur, P_cur)) return rc;
            if (gdx__Dist2(P_try, P_cur) > gdx__ApproxData->tolerance_sq)
                mpm__SetError(0, GDX_DISCONTINUOUS, MPM_WARNING, i, i + 1);
        }
        t_cur = t_next;
    }
    return 0;
}

// Offers S points for the first span and S - 1 for each later one, whose first point is the
// previous span's last. With S = 5, three smooth spans give 5 + 4 + 4 = 13 points. S must be at
// least 2, because the step divides by S - 1.
KXX_CODE gdx__NurbPerSegment(const gdx_nurb_curve* c, const NurbRange& r) {
    const double* U = c->knots;
    const double ktol = gdx_Tol(KNOT_TOL);
    const double ctol = gdx_Tol(CONVERGE_TOL);
    const int S = gdx__ApproxData->settings->pnts_per_seg;
    double t_cur = r.ts;
    int first = 0;
    for (int i = r.k + 1; i <= r.m; ++i) {
        if (U[i] - U[i - 1] <= ktol) continue;
        const double t_next = i == r.m ? r.te : U[i];
        const bool brk = i < r.m && gdx__IsBreak(c, i);
        const int option = brk ? kLeft : 0;
        double h = (t_next - t_cur) / (S - 1);
        if (h < ctol) h = t_next - t_cur;
        double t = t_cur + first * h;
        for (int j = first; j <= S - 1; ++j) {
            // Clamping absorbs rounding in the summed steps, so no point passes the span's end.
            if (t + ctol > t_next) t = t_next;
            double P[3];
            if (const KXX_CODE rc = gdx__Eval(option, c, t, P)) return rc;
            if (const KXX_CODE rc =
                    gdx__AddApproxPointCurvParm(P, gdx__ApproxData->tolerance, t, r.ts, r.te))
                return rc;
            t += h;
        }
        if (t_next == r.te) return 0;
        first = brk ? 0 : 1;  // both one-sided points of a break stay in the run
        t_cur = t_next;
    }
    return 0;
}

// N points equally spaced in parameter, evaluated straight into the point array.
KXX_CODE gdx__NurbNumPoints(const gdx_nurb_curve* c, const NurbRange& r) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int N = ws->settings->num_of_pnts;
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, N)) return rc;
    const double h = (r.te - r.ts) / (N - 1);
    double t = r.ts;
    for (int i = 0; i < N; ++i) {
        // The last point takes the exact end instead of the summed value, which may be off by
        // rounding.
        t = i == N - 1 ? r.te : std::min(t, r.te);
        // The point is written in place into the reserved room and counted only after the
        // evaluation succeeds.
        if (const KXX_CODE rc = gdx__Eval(0, c, t, ws->point(ws->num_of_pnts))) return rc;
        ++ws->num_of_pnts;
        if (const KXX_CODE rc = gdx_AddApproxCurveParmPoint(t, r.ts, r.te)) return rc;
        t += h;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx__ApproxNurbCurve(int /*options*/, const gdx_nurb_curve* curve) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    // Every method walks the knots and poles by the counts.
    if (!gdx__NurbCurveCountsAgree(curve)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const NurbRange r = gdx__NurbApproxRange(curve);
    const GdxNurbCurveRun run(curve);  // the locked curve stays as it is while it is tessellated
    const bool linear = curve->degree <= 1;
    switch (ws->method) {
        case GDX_APPROX_NUM_PNTS:
            return gdx__NurbNumPoints(curve, r);
        case GDX_APPROX_NUM_OR_LINEAR:
            if (!linear) return gdx__NurbNumPoints(curve, r);
            break;
        case GDX_APPROX_CHORD:
            if (!linear) {
                // The run start is put back after success, so the run still begins where it did
                // before this curve; after a failure it stays as the sampler left it.
                const int run_start = ws->run_start;
                const KXX_CODE rc = gdx__NurbTolerance(curve, r);
                if (rc == 0) ws->run_start = run_start;
                return rc;
            }
            break;
        default:
            // A linear curve needs only its knots, but without a positive tolerance it is sampled
            // by the count for each span like the others.
            if (!linear || !(ws->tolerance > 0.0)) {
                const int run_start = ws->run_start;
                const KXX_CODE rc = gdx__NurbPerSegment(curve, r);
                if (rc == 0) ws->run_start = run_start;
                return rc;
            }
            break;
    }
    const int run_start = ws->run_start;
    const KXX_CODE rc = gdx__NurbKnotSampling(curve, r);
    if (rc == 0) ws->run_start = run_start;
    return rc;
}
