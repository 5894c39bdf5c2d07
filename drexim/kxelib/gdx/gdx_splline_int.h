#pragma once
// Lines of parametric spline surfaces and of their offsets: the walk along a row of patches and
// the part of a line inside one patch, shared by both kinds through their point evaluation.
#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_surface_int.h"

// A line of the surface patch by patch along the row of patches that holds the value;
// point(patch, u, v, P) gives the point of local (u, v), part(patch, held, a, b, u_origin,
// v_origin, u_range, v_range) the patch's piece after its first point. Where two patches of the
// row do not meet, the next one's first point is added and a warning posted.
template <class Pt, class Part>
KXX_CODE gdx__SplSurfLineWalk(int options, const gdx_spline_surf* s, int selector, double value,
                              double start, double end, Pt point, Part part) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int run_start = ws->run_start;
    const double limit = gdx_Tol(MODEL_SPACE_PNT_TOL) * gdx_Tol(MODEL_SPACE_PNT_TOL);
    const bool v_held = selector == 1;
    const double* hb = v_held ? s->vbrkpt : s->ubrkpt;  // held direction's breakpoints
    const double* rb = v_held ? s->ubrkpt : s->vbrkpt;  // running direction's
    const int nh = v_held ? s->nvsegs : s->nusegs, nr = v_held ? s->nusegs : s->nvsegs;
    // Degrees beyond what a patch evaluation holds would read past its rows.
    if (nh < 1 || nr < 1 || !gdx__ParmSplDegreesFit(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (options & 1) {
        value = gdx__FromNormalised(value, hb[0], hb[nh]);
        start = gdx__FromNormalised(start, rb[0], rb[nr]);
        end = gdx__FromNormalised(end, rb[0], rb[nr]);
    }
    const double u_range[2] = {s->ubrkpt[0], s->ubrkpt[s->nusegs]};
    const double v_range[2] = {s->vbrkpt[0], s->vbrkpt[s->nvsegs]};
    for (int j = 0; j < nh; ++j) {
        if (!(hb[j] <= value && value <= hb[j + 1])) continue;
        const double h = value - hb[j];
        bool first = true;
        for (int i = 0; i < nr; ++i) {
            if (!(end > rb[i] && start <= rb[i + 1])) continue;
            const double a = start > rb[i] ? start - rb[i] : 0.0;
            const double b = std::min(end, rb[i + 1]) - rb[i];
            const int iu = v_held ? i : j, iv = v_held ? j : i;
            double*** patch = s->poly_surf[iu][iv].patches;
            double Q[3];
            point(patch, v_held ? a : h, v_held ? h : a, Q);
            const double pu = s->ubrkpt[iu] + (v_held ? a : h), pv = s->vbrkpt[iv] + (v_held ? h : a);
            if (first) {
                if (const KXX_CODE rc = gdx__ApproxReserve(ws, 1)) return rc;
                if (const KXX_CODE rc = gdx__ApproxPutSurfPoint(ws, Q, pu, pv, u_range[0], v_range[0],
                                                                u_range[1], v_range[1]))
                    return rc;
                first = false;
            } else if (gdx__Dist2(Q, ws->point(ws->num_of_pnts - 1)) > limit) {
                if (const KXX_CODE rc = gdx__AddApproxPointSurfParm(
                        Q, ws->tolerance, pu, pv, u_range[0], v_range[0], u_range[1], v_range[1]))
                    return rc;
                mpm__SetError(0, v_held ? GDX_UDISCONTINUOUS : GDX_VDISCONTINUOUS, MPM_WARNING, j, i,
                              i + 1);
            }
            if (const KXX_CODE rc = part(patch, h, a, b, s->ubrkpt[iu], s->vbrkpt[iv], u_range, v_range))
                return rc;
            if (end <= rb[i + 1]) {
                ws->run_start = run_start;
                return 0;
            }
        }
    }
    return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
}

// The piece from start to end (local parameters) of a line of one patch, after its first point,
// which the caller wrote: chord subdivision under the tolerance method, else pnts_per_seg points.
// point(s, P) gives the point at running s; met(s, e, P0, P1) tests a piece, subdiv(&s, e, P0,
// P1) halves it; held_degree is the degree of the direction held (the first cut of the piece).
template <class Pt, class Met, class Sub>
KXX_CODE gdx__SplPatchLinePart(bool u_held, int held_degree, double value, double start, double end,
                               double u_origin, double v_origin, const double* u_range,
                               const double* v_range, Pt point, Met met, Sub subdiv) {
    if (std::fabs(end - start) < gdx_Tol(ZERO_TOL)) return 0;
    gdx_approx_data* ws = gdx__ApproxData;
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
        double step = held_degree > 1 ? (end - s) / held_degree : end - s;
        if (step < gdx_Tol(CONVERGE_TOL)) step = end - s;
        double e = s + step;
        point(e, P1);
        for (;;) {
            if (!met(s, e, P0, P1)) {
                if (const KXX_CODE rc = subdiv(&s, e, P0, P1)) return rc;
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
