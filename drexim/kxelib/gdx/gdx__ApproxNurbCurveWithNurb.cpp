/*
 * Approximates a NURBS curve by one of a requested degree. A degree no lower than the source's is
 * reached by exact elevation where the weights allow it, and degree 1 without options goes to the
 * polyline routine. Otherwise a private copy is reparametrised, stripped of negligible spans and
 * cut at its cusps; each piece is fitted by least squares, with knots or samples refined until the
 * checks hold, and the pieces are joined. Two owner structs release intermediate results on early
 * returns, so a pointer must be cleared there when its object is handed on.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

namespace {

// What one call owns; freed on every path.
struct LsqOwned {
    gdx_nurb_curve* work = nullptr;
    std::vector<gdx_nurb_curve*> pieces;
    double* cusps = nullptr;
    ~LsqOwned() {
        gdx__Discard(work);
        for (gdx_nurb_curve* c : pieces) gdx__Discard(c);
        std::free(cusps);
    }
};

// What one piece's fit owns.
struct LsqPiece {
    // The sample parameters, in malloc memory because they are released with std::free; any
    // replacement array must be allocated the same way.
    double* parms = nullptr;
    double* knots = nullptr;  // the fit knot vector
    gdx_nurb_curve* fit = nullptr;
    ~LsqPiece() {
        std::free(parms);
        std::free(knots);
        gdx__Discard(fit);
    }
};

// p is the source's degree and preq the fit's. A larger d gives the first fit more control points
// and samples, and nchk is the number of check points in a fit span, both ends included.
struct LsqSettings {
    int model, p, preq, d, nchk, iterations;
    double tol;
};

// Replaces the samples with parameters spread over the given knots between ts and te and the
// points of work there. N is passed by address and may come back changed, so the points are sized
// after that call.
KXX_CODE lsq_sample(const gdx_nurb_curve* work, const double* knots, int nk, double ts, double te,
                int& N, double*& parms, std::vector<double>& pts) {
    std::free(parms);
    parms = nullptr;
    if (const KXX_CODE rc = gdx__GetParmValuesUtility(0, knots, nk, ts, te, &parms, &N)) return rc;
    pts.assign(static_cast<std::size_t>(N) * 3, 0.0);
    for (int i = 0; i < N; ++i)
        if (const KXX_CODE rc = gdx__EvalNurbCurveDerivs(0, work, parms[i], 0, &pts[3 * i]))
            return rc;
    return 0;
}

// Least-squares fits of one cusp-free piece, the knot vector refined where a span strays from the
// curve by more than the tolerance.
KXX_CODE lsq_fit_piece(const LsqSettings& s, const gdx_nurb_curve* work, double ts, double te,
                   gdx_nurb_curve** result) {
    const int preq = s.preq, L = work->num_of_knots - 1;
    const double* U = work->knots;
    // Counts the distinct knots strictly inside the piece, then adds one. Knots 0 0 0 1 1 2 3 3 3
    // over 0 to 3 have 1 and 2 inside, hence three spans.
    int spans = 0;
    for (int i = 0; i <= L; ++i)
        if (U[i] > ts && U[i] < te && (i == 0 || U[i] != U[i - 1])) ++spans;
    ++spans;
    // nb is the number of breakpoints of the first fit, which gives n control points and n - preq
    // spans. With 3 spans, d = 1 and both degrees 3, nb is 7, n is 9 and N is 3 * 13 = 39.
    const int nb = spans + 3 * s.d + spans / 10 + 1;
    int n = nb + preq - 1;
    int N = spans * (3 * s.p + 4 * s.d);
    while (N <= n + 5) N = 3 * N / 2;
    LsqPiece pc;
    std::vector<double> pts;
    if (const KXX_CODE rc = lsq_sample(work, U, L + 1, ts, te, N, pc.parms, pts)) return rc;
    // One flag for each fit span: 1 means it strayed or has not been checked. Each pass lowers it
    // by one, so a span that passes twice running reaches -1 and is not checked again while the
    // knots are kept.
    std::vector<int> flags(static_cast<std::size_t>(nb) + 3, 1);
    bool reuse = false;
    const double tol2 = s.tol * s.tol;
    const double ptol = gdx_Tol(PNT_PROJ_TOL), atol = gdx_Tol(ANGLE_TOL);
    bool done = false;
    for (int k = 1; k <= s.iterations && !done; ++k) {
        gdx__Discard(pc.fit);
        pc.fit = nullptr;
        // Unless reuse is set the fitter is to choose its own knots, so the old vector goes first.
        if (!reuse || pc.knots == nullptr) {
            std::free(pc.knots);
            pc.knots = nullptr;
            reuse = false;
        }
        const double saved = gdx_Tol(MODEL_SPACE_PNT_TOL);
        // The tolerance table is global. The tighter value must last only for this call, so it is
        // restored before any return below.
        if (saved > 0.001 * s.tol) gdx__Tolerances[MODEL_SPACE_PNT_TOL] = 0.001 * s.tol;
        const KXX_CODE rc = gdx__LeastSquaresNurbCurve(0, pts.data(), N, 3, &pc.parms, 1, &pc.knots,
                                                       reuse ? 1 : 0, n, preq + 1, 0.1 * s.tol,
                                                       s.model, &pc.fit);
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved;
        // Bad data and singular equations are not final: the code further down changes the samples
        // and tries again. Other errors end the fit.
        if (rc != 0 && rc != GDX_BADDATA && rc != GDX_SINGULAREQS && rc != MTH_SINGULAREQS)
            return rc;
        const int S = n - preq;
        if (flags.size() < static_cast<std::size_t>(S)) flags.resize(2 * S + 2, 1);
        const double* K = pc.knots;
        if (rc == 0) {
            int bad = 0;
            for (int i = 0; i < S; ++i) {
                if (flags[i] < 0) continue;
                const double a = K[preq + i], b = K[preq + i + 1];
                bool ok = true;
                for (int j = 0; j < s.nchk && ok; ++j) {
                    // The check points divide the span evenly from end to end; the minimum keeps a
                    // rounded last value from passing the fit's final knot.
                    const double t = std::min(a + j * (b - a) / (s.nchk - 1), K[n + preq]);
                    double P[3], Q[3], u = t;
                    if (const KXX_CODE e = gdx__EvalNurbCurveDerivs(0, pc.fit, t, 0, P)) return e;
                    // The fit point is measured against the curve point that the projection finds
                    // starting from t, not against the curve at t, so a mere shift in parameter
                    // does not count as error.
                    gdx__ProjectPtCurveNewton(0, work, P, t, 8, ptol, atol, &u, Q);
                    ok = mth_GetSquaredDistance(3, P, Q) <= tol2;
                }
                if (ok)
                    --flags[i];
                else
                    flags[i] = 1, ++bad;
            }
            if (bad == 0) {
                done = true;
                break;
            }
            // Below two thirds bad, only the bad spans are split and the other knots stay. With 9
            // spans, 5 bad ones are split, while 6 lead to a larger fit with new knots.
            if (3 * bad < 2 * S) {
                // Each bad span split at its middle into two new spans.
                auto* nk = static_cast<double*>(std::malloc(sizeof(double) * (n + bad + preq + 1)));
                if (nk == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
                std::vector<int> nf;
                int w = 0;
                // The new vector is the preq + 1 start knots, the end of each span with a midpoint
                // before it where the span was bad, and the last preq knots: n + bad + preq + 1
                // values in all.
                for (int i = 0; i <= preq; ++i) nk[w++] = K[i];
                for (int i = 0; i < S; ++i) {
                    if (flags[i] == 1) {
                        nk[w++] = 0.5 * (K[preq + i] + K[preq + i + 1]);
                        nf.push_back(1);
                    }
                    nf.push_back(flags[i]);
                    nk[w++] = K[preq + i + 1];
                }
                for (int i = n + 1; i <= n + preq; ++i) nk[w++] = K[i];
                std::free(pc.knots);
                pc.knots = nk;
                // Each inserted knot brings one more control point, so the counts of knots and
                // points stay in step.
                n += bad;
                flags = std::move(nf);
                flags.resize(flags.size() + 2, 1);
                reuse = true;
            } else {
                // If the whole first fit was bad the count doubles, otherwise it grows by half: 9
                // becomes 18 or 13.
                n = k == 1 && bad == S ? 2 * n : n + n / 2;
                reuse = false;
                flags.assign(static_cast<std::size_t>(n - preq) + 2, 1);
            }
            continue;
        }
        // A fit that could not be made: more samples, everywhere or where the spans failed.
        int c = 0;
        for (int i = 0; i < S; ++i) c += flags[i] == 1;
        // With half or more of the spans flagged, bad data or no knots to go by, the whole piece
        // is sampled afresh with N doubled.
        if (rc == GDX_BADDATA || 2 * c >= S || K == nullptr) {
            if (rc == GDX_SINGULAREQS) reuse = true;
            N *= 2;
            // The samples follow the fit's knots when those are kept for the next try, else the
            // source's own.
            const bool over_fit = reuse && K != nullptr;
            if (const KXX_CODE e = lsq_sample(work, over_fit ? K : U, over_fit ? n + preq + 1 : L + 1,
                                          ts, te, N, pc.parms, pts))
                return e;
            continue;
        }
        // With fewer flagged spans only their stretches are resampled. The merged list is built in
        // increasing parameter order, which the walk with j relies on.
        std::vector<double> np, npts;
        int j = 0;
        for (int i = 0; i < S;) {
            if (flags[i] != 1) {
                ++i;
                continue;
            }
            int e = i;
            while (e + 1 < S && flags[e + 1] == 1) ++e;
            const double a = K[preq + i], b = K[preq + e + 1];
            // Samples up to the start of the flagged run are kept; those inside it are then passed
            // over and replaced.
            while (j < N && pc.parms[j] <= a) {
                np.push_back(pc.parms[j]);
                npts.insert(npts.end(), &pts[3 * j], &pts[3 * j] + 3);
                ++j;
            }
            while (j < N && pc.parms[j] <= b) ++j;
            const double lo = np.empty() ? a : np.back(), hi = j < N ? pc.parms[j] : b;
            // Two new samples for each span of the run, spaced evenly and strictly between the
            // neighbouring kept samples. Two spans between samples at 1 and 6 get 2, 3, 4 and 5.
            const int m = 2 * (e - i + 1);
            for (int r = 1; r <= m; ++r) {
                const double t = lo + r * (hi - lo) / (m + 1);
                double P[3];
                if (const KXX_CODE er = gdx__EvalNurbCurveDerivs(0, work, t, 0, P)) return er;
                np.push_back(t);
                npts.insert(npts.end(), P, P + 3);
            }
            i = e + 1;
        }
        for (; j < N; ++j) {
            np.push_back(pc.parms[j]);
            npts.insert(npts.end(), &pts[3 * j], &pts[3 * j] + 3);
        }
        auto* fresh = static_cast<double*>(std::malloc(sizeof(double) * np.size()));
        if (fresh == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        std::copy(np.begin(), np.end(), fresh);
        std::free(pc.parms);
        pc.parms = fresh;
        N = static_cast<int>(np.size());
        pts = std::move(npts);
        reuse = true;
    }
    // When the iterations run out the result is left unwritten and the destructor discards the
    // last fit.
    if (!done) return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
    *result = pc.fit;
    // The caller owns the fit now; clearing the pointer keeps the destructor from discarding it.
    pc.fit = nullptr;
    return 0;
}

// Spans between two breakpoints that are negligible in parameter and in space are removed.
void lsq_remove_negligible_spans(gdx_nurb_curve* c, double tol) {
    const int p = c->degree;
    const double plen = 1e-8 * (c->bounds[1] - c->bounds[0]);
    int from = 0;  // index of the previous breakpoint group among the groups
    while (c->num_of_knots > 2 * (p + 1)) {
        std::vector<std::pair<int, int>> g;  // first knot index, multiplicity
        for (int i = 0; i < c->num_of_knots;) {
            int m = 1;
            while (i + m < c->num_of_knots && c->knots[i + m] == c->knots[i]) ++m;
            g.push_back({i, m});
            i += m;
        }
        const auto point = [&](int gi, double* P) {
            // For cubic knots 0 0 0 0 1 1 1 2 2 2 2 the group at 1 starts at index 4, so the joint
            // is control point 3.
            gdx__GetNurbCurveCtrlPoint(c, gi == 0 ? 0 : g[gi].first - 1, P);
        };
        bool removed = false;
        int prev = from;
        for (int i = from + 1; i < static_cast<int>(g.size()); ++i) {
            if (g[i].second < p) {
                while (i < static_cast<int>(g.size()) && g[i].second < p) ++i;
                if (i >= static_cast<int>(g.size()) - 1) break;
                prev = i;
                continue;
            }
            if (i != prev + 1) {
                prev = i;
                continue;
            }
            double A[3], B[3];
            point(prev, A), point(i, B);
            if (c->knots[g[i].first] - c->knots[g[prev].first] <= plen &&
                mth_GetSquaredDistance(3, A, B) <= 0.01 * tol * tol) {
                int kfirst, kcount, pfirst;
                // At the start of the curve the later breakpoint goes, so the first control point
                // stays; elsewhere the earlier one goes and the later joint stays.
                if (prev == 0) {
                    kfirst = g[i].first, kcount = g[i].second, pfirst = 1;
                    from = 0;
                } else {
                    kfirst = g[prev].first, kcount = g[prev].second, pfirst = g[prev].first - 1;
                    // After the removal this index names the later breakpoint, so the next scan
                    // resumes there without repeating spans already checked.
                    from = prev;
                }
                std::copy(c->knots + kfirst + kcount, c->knots + c->num_of_knots,
                          c->knots + kfirst);
                std::copy(c->ctrl_pts + 4 * (pfirst + kcount), c->ctrl_pts + 4 * c->num_of_ctrl_pts,
                          c->ctrl_pts + 4 * pfirst);
                // Knots and control points shrink by the same number, which keeps the degree
                // consistent with the counts.
                c->num_of_knots -= kcount;
                c->num_of_ctrl_pts -= kcount;
                removed = true;
                break;
            }
            prev = i;
        }
        if (!removed) break;
    }
}

}  // namespace

// Copy, exact elevation or a polyline-shaped curve where those serve; otherwise least-squares fits
// of the cusp-free pieces of a reparametrised copy, joined into one curve.
KXX_CODE gdx__ApproxNurbCurveWithNurb(int options, int model, const gdx_nurb_curve* curve,
                                      double tol, int iterations, int degree, GDX_OUT* out) {
    const int p = curve->degree, preq = degree;
    const bool keep_rational = (options & GDX_APPROX_KEEP_RATIONAL) != 0;
    // Weights are kept only on the exact path below, which cannot lower the degree, so this
    // combination is refused.
    if (preq < p && curve->rational && keep_rational)
        return mpm__SetError(0, GDX_NORAT, MPM_ERROR);
    LsqOwned own;
    const int L = curve->num_of_knots - 1;
    // The later steps take the first and last knots as the curve's ends, so a curve trimmed inside
    // its knots is first cut to its bounds.
    if (curve->knots[0] != curve->bounds[0] || curve->knots[L] != curve->bounds[1]) {
        GDX_OUT part{};
        if (const KXX_CODE rc = gdx_ExtractSubCurve(0, model, curve, curve->bounds[0],
                                                    curve->bounds[1],
                                                    gdx_Tol(MODEL_SPACE_PNT_TOL), &part))
            return rc;
        own.work = static_cast<gdx_nurb_curve*>(part.entity);
        own.work->bounds[0] = own.work->knots[0];
        own.work->bounds[1] = own.work->knots[own.work->num_of_knots - 1];
    }
    const gdx_nurb_curve* src = own.work != nullptr ? own.work : curve;
    if (preq >= p && (!src->rational || keep_rational)) {
        gdx_nurb_curve* res = own.work;
        // Ownership passes to res, which is why a failed elevation has to discard it by hand.
        own.work = nullptr;
        if (res == nullptr)
            if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, curve, &res)) return rc;
        while (res->degree < preq && res->degree < GDX_MAX_DEG)
            if (const KXX_CODE rc = gdx_ElevateCurveDegree(0, res)) {
                gdx__Discard(res);
                return rc;
            }
        return gdx__Deliver(options, res, out);
    }
    if (preq == 1 && options == 0) {
        gdx_nurb_curve* res = nullptr;
        if (const KXX_CODE rc = gdx__LinApxCurveWithNurbCurve(0, model, src, tol, &res)) return rc;
        out->entity = res;
        return 0;
    }

    const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
    LsqSettings s{model, p, preq, 1, 0, iterations, tol};
    // A large drop to a low degree, a rational source and a tolerance close to the modelling
    // tolerance each raise d. Going from degree 5 to 2 with a rational source gives at least d =
    // 3, which adds nine breakpoints to the first fit.
    if (p - preq > 1 && preq < 3) s.d = 2;
    if (src->rational) ++s.d;
    if (mspt >= 0.099 * tol) ++s.d;
    const int m = std::max(p, preq);
    // Four checks per degree a span: the distance of a degree-m fit swings about m + 1 times
    // a span, and with fewer checks its peaks fall between them and pass unseen.
    s.nchk = 4 * m + 1;
    // The next steps change the curve in place, so the caller's curve is copied unless the cut
    // already made a private one.
    if (own.work == nullptr)
        if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, curve, &own.work)) return rc;
    gdx_nurb_curve* work = own.work;
    int changed = 0;
    if (const KXX_CODE rc = gdx__ImproveNurbCurveParameters(0, work, &changed)) return rc;
    lsq_remove_negligible_spans(work, tol);
    int ncusps = 0;
    // The cusp parameters refer to the curve as reparametrised and shortened, so this has to
    // follow both steps.
    if (const KXX_CODE rc = gdx_LocateNurbCurveCusps(0, work, mspt, &own.cusps, &ncusps)) return rc;
    // Room first: a piece made could not be kept if the list grew then.
    own.pieces.reserve(static_cast<std::size_t>(ncusps) + 1);
    double ts = work->knots[0];
    for (int i = 0; i <= ncusps; ++i) {
        // Each piece ends at the next cusp and the last one at the final knot, so two cusps give
        // three pieces.
        const double te = i < ncusps ? own.cusps[i] : work->knots[work->num_of_knots - 1];
        gdx_nurb_curve* piece = nullptr;
        if (const KXX_CODE rc = lsq_fit_piece(s, work, ts, te, &piece)) return rc;
        own.pieces.push_back(piece);
        ts = te;
    }
    gdx__Discard(own.work);
    own.work = nullptr;
    gdx_nurb_curve* res = nullptr;
    if (own.pieces.size() > 1) {
        GDX_OUT joined{};
        if (const KXX_CODE rc = gdx__CompositeToNurbCurve(0, model,
                                                          static_cast<int>(own.pieces.size()),
                                                          own.pieces.data(), mspt, &joined))
            return rc;
        res = static_cast<gdx_nurb_curve*>(joined.entity);
    } else {
        res = own.pieces[0];
        // Emptying the list leaves res as the sole owner of the single piece, which would
        // otherwise be discarded on return.
        own.pieces.clear();
    }
    if (const KXX_CODE rc = gdx_SetNurbCurvePlanarFlag(0, res, gdx_Tol(COPLANAR_TOL))) {
        gdx__Discard(res);
        return rc;
    }
    gdx_SetNurbCurveClosedFlag(0, res, tol);
    mda_SetOrigDbptr(1, res, curve->hdr.orig_db_ptr);
    return gdx__Deliver(options, res, out);
}
