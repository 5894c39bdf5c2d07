#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// Sections of the generatrix at the arc ends, rotated about the axis; between two sections every
// point's arc gets its middle point where the tangents of its ends meet, weighted by the cosine of
// half the arc. The generatrix is read relative to the axis point and never changed.
KXX_CODE gdx__RevSurfToNurbSurf(int options, int model, const double* pnt, const double* vec,
                                const gdx_nurb_curve* gen, double a0, double a1, GDX_OUT* out) {
    const int np = gen->num_of_ctrl_pts, p = gen->degree;
    if (np < 1 || p < 0 || p > GDX_MAX_DEG || gen->num_of_knots != np + p + 1)
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double sweep = a1 - a0;
    if (!(sweep > 0.0) || !(sweep <= kGdxTwoPi + 1e-5))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const int arcs = sweep <= kGdxHalfPi ? 1 : sweep <= kGdxPi ? 2 : sweep <= 1.5 * kGdxPi ? 3 : 4;
    const bool full = std::fabs(sweep - kGdxTwoPi) <= 1e-5;
    const int nr = 2 * arcs + 1;
    const bool along_u = (options & GDX_REV_ALONG_U) != 0;

    gdx_nurb_surf* s = nullptr;
    if (const KXX_CODE rc = along_u ? gdx__NewNurbSurf(model, 2, p, nr, np, &s)
                                    : gdx__NewNurbSurf(model, p, 2, np, nr, &s))
        return rc;
    s->type = 6, s->rational = 1;
    double* rk = along_u ? s->u_knots : s->v_knots;
    int k = 0;
    for (int c = 0; c < 3; ++c) rk[k++] = 0.0;
    for (int a = 1; a < arcs; ++a) {
        rk[k] = rk[k + 1] = static_cast<double>(a) / arcs;
        k += 2;
    }
    for (int c = 0; c < 3; ++c) rk[k++] = 1.0;
    std::copy_n(gen->knots, gen->num_of_knots, along_u ? s->v_knots : s->u_knots);
    double* rb = along_u ? s->u_bounds : s->v_bounds;
    double* gb = along_u ? s->v_bounds : s->u_bounds;
    rb[0] = 0.0, rb[1] = 1.0, gb[0] = gen->bounds[0], gb[1] = gen->bounds[1];
    (along_u ? s->u_closed : s->v_closed) = full ? 1 : 0;
    (along_u ? s->u_periodic : s->v_periodic) = 0;
    (along_u ? s->v_closed : s->u_closed) = gen->closed;
    (along_u ? s->v_periodic : s->u_periodic) = gen->periodic;
    // Point i of section row r.
    const auto net = [&](int r, int i) {
        return along_u ? s->ctrl_pts[i] + 4 * r : s->ctrl_pts[r] + 4 * i;
    };

    const double origin[3] = {0.0, 0.0, 0.0};
    std::vector<double> tan(3 * np), prev(3 * np), prev_t(3 * np), cur(3 * np), cur_t(3 * np),
        rel(4 * np);
    for (int i = 0; i < np; ++i) {
        const double* P = gen->ctrl_pts + 4 * i;
        double* R = &rel[4 * i];
        for (int c = 0; c < 3; ++c) R[c] = P[c] - P[3] * pnt[c];
        R[3] = P[3];
        const double e[3] = {R[0] / R[3], R[1] / R[3], R[2] / R[3]};
        double foot[3], t = 0.0, radial[3];
        mth_PointToLine(2, origin, vec, e, foot, &t);
        mth_MakeVector(3, foot, e, radial);
        mth_CrossVector(radial, vec, &tan[3 * i]);
    }
    double angle = a0;
    for (int sec = 0; sec <= arcs; ++sec) {
        const double a = sec == 0 ? a0 : sec < arcs ? a0 + sec * (sweep / arcs) : full ? a0 : a1;
        double M[9];
        if (const KXX_CODE rc = mth_GetAxisMatrix(vec, a, M)) {
            mda_FreeEntity(0, s);
            return rc;
        }
        // The closing arc of a full turn runs on to the start a turn later: its weight follows
        // that angle, not the requested end, which may fall short of the turn by up to 1e-5.
        double delta = a - angle;
        if (delta < 0.0) delta += kGdxTwoPi;
        const double cw = std::cos(0.5 * delta);
        for (int i = 0; i < np; ++i) {
            const double* R = &rel[4 * i];
            double* Q = net(2 * sec, i);
            mth_ApplyRotMatrixVector(0, M, R, Q);
            Q[3] = R[3];
            for (int c = 0; c < 3; ++c) cur[3 * i + c] = Q[c] / Q[3];
            mth_ApplyRotMatrixVector(0, M, &tan[3 * i], &cur_t[3 * i]);
            mth_UnitizeVector(3, &cur_t[3 * i], &cur_t[3 * i]);
            if (sec == 0) continue;
            double mid[3], ss = 0.0, tt = 0.0;
            if (mth_Intersect3DLines(3, gdx_Tol(PARALLEL_LINES_TOL), &prev[3 * i], &prev_t[3 * i],
                                     &cur[3 * i], &cur_t[3 * i], &ss, &tt, mid) != 0)
                std::copy_n(&cur[3 * i], 3, mid);
            double* H = net(2 * sec - 1, i);
            const double w = cw * R[3];
            for (int c = 0; c < 3; ++c) H[c] = w * mid[c];
            H[3] = w;
        }
        std::swap(prev, cur);
        std::swap(prev_t, cur_t);
        angle = a;
    }
    gdx__TranslateNurbSurf(pnt, s);
    s->u_order = s->u_degree + 1, s->v_order = s->v_degree + 1;
    return gdx__DeliverSurf(options, 0, s, out);
}
