#include "kxelib/gdx/gdx_approx_kinds.h"

// The piece from start to end (local parameters) of a line of one patch, after its first point,
// which the caller wrote: chord subdivision under the tolerance method, else pnts_per_seg points.
KXX_CODE gdx__ApproxIsoParmSplSurfPat(int /*options*/, int selector, double*** patch, int u_degree,
                                      int v_degree, double value, double start, double end,
                                      double u_origin, double v_origin, const double* u_range,
                                      const double* v_range) {
    if (std::fabs(end - start) < gdx_Tol(ZERO_TOL)) return 0;
    gdx_approx_data* ws = gdx__ApproxData;
    const bool u_held = selector == 0;
    const auto point = [&](double s, double* P) {
        gdx__EvalParmSplPatchDerivs(patch, u_degree, v_degree, 0, 0, u_held ? value : s,
                                    u_held ? s : value, P);
    };
    const auto submit = [&](const double* P, double s) {
        const double u = u_origin + (u_held ? value : s), v = v_origin + (u_held ? s : value);
        return gdx__AddApproxPointSurfParm(P, ws->tolerance, u, v, u_range[0], v_range[0],
                                           u_range[1], v_range[1]);
    };
    double s = start;
    if (ws->method == GDX_APPROX_CHORD) {
        double P0[3], P1[3];
        std::copy(ws->point(ws->num_of_pnts - 1), ws->point(ws->num_of_pnts - 1) + 3, P0);
        // The line's only point is written again, by the point adder, as the first piece's start.
        if (ws->num_of_pnts == ws->run_start + 1) --ws->num_of_pnts;
        const int d = u_held ? u_degree : v_degree;
        double step = d > 1 ? (end - s) / d : end - s;
        if (step < gdx_Tol(CONVERGE_TOL)) step = end - s;
        double e = s + step;
        point(e, P1);
        for (;;) {
            double mid = 0.0, M[3];
            const bool met =
                u_held ? gdx__SplPatVSubDivCritMet(patch, u_degree, v_degree, value, 0, s, e, P0,
                                                   P1, &mid, M)
                       : gdx__SplPatUSubDivCritMet(patch, u_degree, v_degree, value, 0, s, e, P0,
                                                   P1, &mid, M);
            if (!met) {
                const KXX_CODE rc =
                    u_held ? gdx__VSubDivSplPatch(patch, u_degree, v_degree, value, 0, &s, e, P0, P1,
                                                  u_origin, v_origin, u_range, v_range)
                           : gdx__USubDivSplPatch(patch, u_degree, v_degree, value, 0, &s, e, P0, P1,
                                                  u_origin, v_origin, u_range, v_range);
                if (rc != 0) return rc;
            } else {
                if (const KXX_CODE rc = submit(P0, s)) return rc;
                s = e;
                std::copy(P1, P1 + 3, P0);
            }
            if (!(e + kGdxEpsilon < end)) break;
            const double before = e;
            e = std::min(e + step, end);
            if (!(e > before)) e = end;  // a step lost against the size of the parameter
            point(e, P1);
        }
        return submit(P1, end);
    }
    const int n = std::max(2, ws->settings->pnts_per_seg);
    // Room for the whole piece first, so that a count beyond any workspace is refused at once.
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, n - 1)) return rc;
    double step = (end - start) / (n - 1);
    if (step < gdx_Tol(CONVERGE_TOL)) step = end - start;
    s = start + step;
    for (int i = 1; i < n; ++i) {
        if (s + gdx_Tol(CONVERGE_TOL) > end) s = end;
        double P[3];
        point(s, P);
        if (const KXX_CODE rc = submit(P, s)) return rc;
        s += step;
    }
    return 0;
}
