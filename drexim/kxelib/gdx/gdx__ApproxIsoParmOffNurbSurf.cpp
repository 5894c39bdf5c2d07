/*
 * Draws one line of an offset NURBS surface by walking the knot spans between start and end in
 * ascending order. Each span is either stepped and tested against the chord criterion, subdividing
 * where it fails, or sampled at a set count of points. The local lambdas hide which direction is
 * held, so a single loop serves both. State carried from span to span, namely ts, P0, marker,
 * span_opt and j0, decides how the next span begins after a smooth knot or a possible break.
 */
#include "kxelib/gdx/gdx_offsurf_int.h"

// One line of the offset of a NURBS surface, knot span by knot span: direction 1 holds v and
// runs u, any other holds u (option 1: value, start and end normalised over the bounds). At a
// knot where the line may break, the span is evaluated from the left and the next one from the
// right, so a gap becomes a straight piece.
KXX_CODE gdx__ApproxIsoParmOffNurbSurf(int options, const gdx_nurb_surf* s, double distance,
                                       int direction, double value, double start, double end) {
    gdx_approx_data* ws = gdx__ApproxData;
    // Kept so that the successful return can put back the caller's value.
    const int run_start = ws->run_start;
    const bool v_held = direction == 1;
    const double* rb = v_held ? s->u_bounds : s->v_bounds;
    const double* hb = v_held ? s->v_bounds : s->u_bounds;
    const double* K = v_held ? s->u_knots : s->v_knots;
    const int nk = v_held ? s->num_of_u_knots : s->num_of_v_knots;
    // The degree divides the span length below, so it is held to at least 1.
    const int deg = std::max(1, static_cast<int>(v_held ? s->u_degree : s->v_degree));
    if (options & 1) {
        value = gdx__FromNormalised(value, hb[0], hb[1]);
        start = gdx__FromNormalised(start, rb[0], rb[1]);
        end = gdx__FromNormalised(end, rb[0], rb[1]);
    }
    // Tested after the conversion, so bounds that turn the values into infinities or NaN are
    // caught as well.
    if (!(std::isfinite(value) && std::isfinite(start) && std::isfinite(end)))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    // The line is drawn upwards whichever way it was asked for: 0.8 to 0.2 comes out as 0.2 to
    // 0.8.
    if (start > end) std::swap(start, end);
    const int left = v_held ? GDX_EVAL_LEFT : GDX_KNOT_LEFT;  // from the left in the running direction
    const auto eval = [&](int opt, double t, double* P) {
        gdx__EvalOffNurbSurfPnt(opt, s, distance, v_held ? t : value, v_held ? value : t, P);
    };
    const auto emit = [&](const double* P, double t) {
        return gdx__AddApproxPointSurfParm(P, ws->tolerance, v_held ? t : value, v_held ? value : t,
                                           s->u_bounds[0], s->v_bounds[0], s->u_bounds[1],
                                           s->v_bounds[1]);
    };
    const auto met = [&](int opt, double a, double b, const double* A, const double* B) {
        double tm = 0.0, M[3];
        return v_held ? gdx__OffNurbSurfUSubDivCritMet(opt, s, distance, value, 0, a, b, A, B, &tm, M)
                      : gdx__OffNurbSurfVSubDivCritMet(opt, s, distance, value, 0, a, b, A, B, &tm, M);
    };
    const auto subdiv = [&](int opt, double* a, double b, double* A, const double* B) {
        return v_held ? gdx__USubDivOffNurbSurf(opt, s, distance, value, 0, a, b, A, B)
                      : gdx__VSubDivOffNurbSurf(opt, s, distance, value, 0, a, b, A, B);
    };
    // k indexes the knot that closes a span, hence the + 1 on the index found.
    const int first = gdx__FindKnot(0, K, nk, deg + 1, start) + 1;
    const int last = gdx__FindKnot(0, K, nk, deg + 1, end) + 1;
    const bool chord = ws->method == GDX_APPROX_CHORD;
    const int per_seg = std::max(2, ws->settings->pnts_per_seg);
    double ts = start, P0[3], P1[3] = {0.0, 0.0, 0.0};
    int span_opt = 0, marker = 0, j0 = 0;
    if (chord) eval(0, start, P0);
    for (int k = first; k <= last; ++k) {
        // The last index is exempt because the line must still be carried to end.
        if (k > 0 && k < nk && K[k] == K[k - 1] && k != last) continue;  // an empty span
        const double te = k == last ? end : K[k];
        // A break is possible where deg + 1 knots coincide. With degree 2, knots 1, 1, 1 qualify
        // while 1, 1 do not. The index check keeps the look-ahead inside the knot array.
        if (k != last && k + deg < nk && K[k] == K[k + deg]) {
            marker = deg;
            span_opt = left;
        }
        if (chord) {
            // The span is first cut into about deg steps; degree 3 over 0 to 3 tries 1, 2 and 3.
            // The added epsilon lets the final step reach te despite rounding, and std::min trims
            // the excess.
            double h = (te - ts) / deg + kGdxEpsilon;
            if (h < gdx_Tol(CONVERGE_TOL)) h = te - ts;
            double t = std::min(ts + h, te), e = t;
            eval(span_opt, t, P1);
            do {
                e = t;
                // An accepted chord emits only its start, since its end becomes the start of the
                // next one. A refused chord passes ts and P0 to the subdivision to be updated.
                if (!met(span_opt, ts, e, P0, P1)) {
                    if (const KXX_CODE rc = subdiv(span_opt, &ts, e, P0, P1)) return rc;
                } else {
                    if (const KXX_CODE rc = emit(P0, ts)) return rc;
                    ts = e;
                    std::copy(P1, P1 + 3, P0);
                }
                if (e + kGdxEpsilon < te) {
                    t = std::min(e + h + kGdxEpsilon, te);
                    eval(span_opt, t, P1);
                }
            } while (e + kGdxEpsilon < te);
            if (const KXX_CODE rc = emit(P1, te)) return rc;
            if (te == end) break;
            if (marker < deg) {
                std::copy(P1, P1 + 3, P0);
            } else {
                span_opt = 0;
                // The same knot evaluated from the right starts the next span. A squared distance
                // from the left-hand point above tolerance_sq raises a warning, but drawing goes
                // on.
                eval(0, te, P0);
                if (gdx__Dist2(P1, P0) > ws->tolerance_sq) {
                    const double* HK = v_held ? s->v_knots : s->u_knots;
                    const int hn = v_held ? s->num_of_v_knots : s->num_of_u_knots;
                    const int hd = v_held ? s->v_degree : s->u_degree;
                    mpm__SetError(0, v_held ? GDX_UDISCONTINUOUS : GDX_VDISCONTINUOUS, MPM_WARNING,
                                  gdx__FindKnot(0, HK, hn, hd + 1, value), k, k + 1);
                }
                marker = 0;
            }
        } else {
            double h = (te - ts) / (per_seg - 1) + kGdxEpsilon;
            if (h < gdx_Tol(CONVERGE_TOL)) h = te - ts;
            double t = ts + j0 * h;
            for (int j = j0; j < per_seg; ++j) {
                t = std::min(t, te);
                eval(span_opt, t, P1);
                if (const KXX_CODE rc = emit(P1, t)) return rc;
                t += h + kGdxEpsilon;
            }
            if (const KXX_CODE rc = emit(P1, te)) return rc;
            if (!(te < end)) break;
            if (marker < deg) {
                // After a smooth knot the next span skips its first sample, which is the knot
                // point already emitted; after a break j0 = 0 emits the right-hand point too. With
                // 5 points per segment, spans 0 to 1 and 1 to 2 resume near 1.25 or at 1.
                j0 = 1;
            } else {
                j0 = 0;
                marker = span_opt = 0;
            }
        }
        ts = te;
    }
    ws->run_start = run_start;
    return 0;
}
