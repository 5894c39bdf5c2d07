#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
double GlobalDist(const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// The grid's samples G[i][j] (v value i, u value j) and the tie rule of the search: a later
// sample wins only when nearer by more than ZERO_TOL.
struct GlobalSamples {
    double*** G;
    int nu, nv;
    const double* P;
    double ztol;
    double d(int i, int j) const { return GlobalDist(G[i][j], P); }
    // Whether sample a is farther than sample b by more than ZERO_TOL.
    bool farther(int ia, int ja, int ib, int jb) const { return d(ia, ja) - d(ib, jb) > ztol; }
    int closest_in_column(int j) const {
        int best = 0;
        for (int i = 1; i < nv; ++i)
            if (d(best, j) - d(i, j) > ztol) best = i;
        return best;
    }
    int closest_in_row(int i) const {
        int best = 0;
        for (int j = 1; j < nu; ++j)
            if (d(i, best) - d(i, j) > ztol) best = j;
        return best;
    }
};

// Parameters within a hair of a bound go onto it when the point there is no farther from P.
void SnapToBounds(const gdx_nurb_surf* s, const double* P, double un, double vn, double* u,
                  double* v, double* point) {
    const double ptol = 100.0 * gdx_Tol(PARM_SPACE_PNT_TOL);
    const double slack = 0.001 * gdx_Tol(MODEL_SPACE_PNT_TOL);
    const double *ub = s->u_bounds, *vb = s->v_bounds;
    const auto attempt = [&](double su, double sv, bool in_u) {
        double q[3];
        if (gdx__EvalSurfacePnt(0, s, su, sv, q) != 0) return;
        if (GlobalDist(q, P) <= GlobalDist(point, P) + slack) {
            (in_u ? *u : *v) = in_u ? su : sv;
            std::copy_n(q, 3, point);
        }
    };
    if (un < ub[0] + ptol && un != ub[0]) attempt(ub[0], vn, true);
    if (un > ub[1] - ptol && un != ub[1]) attempt(ub[1], vn, true);
    if (vn < vb[0] + ptol && vn != vb[0]) attempt(un, vb[0], false);
    if (vn > vb[1] - ptol && vn != vb[1]) attempt(un, vb[1], false);
}
}  // namespace

// A grid along the knot spans gives the start; Newton refines it.
KXX_CODE gdx__ProjectPtSurfaceGlobal(int /*options*/, const gdx_nurb_surf* s, const double* P,
                                     double u_start, double v_start, int mode, int* u_pts,
                                     int* v_pts, double**** grid, const double* range, int limit,
                                     double step_tol, double perp_tol, int poles, double* u,
                                     double* v, double* point, int* status) {
    const double bounds[4] = {s->u_bounds[0], s->u_bounds[1], s->v_bounds[0], s->v_bounds[1]};
    const double Pc[3] = {P[0], P[1], P[2]};
    const auto refine = [&](double us, double vs) {
        *status = gdx__ProjectPtSurfaceNewton(0, s, s->u_closed, s->v_closed, bounds, Pc, us, vs,
                                              limit, step_tol, perp_tol, poles, u, v, point);
        SnapToBounds(s, Pc, *u, *v, u, v, point);
        return 0;
    };
    if (u_start >= bounds[0] && u_start <= bounds[1] && v_start >= bounds[2] &&
        v_start <= bounds[3])
        return refine(u_start, v_start);
    if (mode == 1 && (grid == nullptr || *grid == nullptr))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);

    int useg = 1, vseg = 1, upts = 2, vpts = 2;
    gdx__SetNurbSurfaceApproxParams(0, s, &useg, &vseg, &upts, &vpts);
    if (mode == 1 || (*u_pts > 0 && *v_pts > 0)) {
        upts = *u_pts, vpts = *v_pts;
    } else {
        *u_pts = upts, *v_pts = vpts;
    }
    // Two values each way at least: the corrections read the second and second-last sample.
    upts = std::max(upts, 2), vpts = std::max(vpts, 2);
    int nu = (upts - 1) * useg + 1, nv = (vpts - 1) * vseg + 1;
    std::vector<double> U(nu), V(nv);
    gdx__GetNurbSurfGridParms(0, s, range, upts, vpts, &nu, &nv, U.data(), V.data());
    if (nu < 2 || nv < 2) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);

    // A grid made here goes on every way out (also when sampling it runs out of memory) unless
    // it is handed to the caller.
    struct OwnGrid {
        double*** g = nullptr;
        ~OwnGrid() {
            if (g != nullptr) gdx__FreeArray3D(g);
        }
    } own;
    double*** G = nullptr;
    if (mode == 1) {
        G = *grid;
    } else {
        if (const KXX_CODE rc = gdx__MallocArray3D(nv, nu, 3, &G)) return rc;
        own.g = G;
        if (const KXX_CODE rc = gdx__GetNurbSurfGridPoints(GDX_GRID_U_FASTEST, s, U.data(), nu,
                                                           V.data(), nv, G[0][0]))
            return rc;
        if (mode == 0) *grid = G, own.g = nullptr;
    }
    const GlobalSamples smp{G, nu, nv, Pc, gdx_Tol(ZERO_TOL)};
    int bi = 0, bj = 0;
    double best = DBL_MAX;
    for (int i = 0; i < nv; ++i)
        for (int j = 0; j < nu; ++j)
            if (const double d = smp.d(i, j); best - d > smp.ztol) best = d, bi = i, bj = j;
    double us = U[bj], vs = V[bi];
    // A start on a pole edge takes its position along the edge from the line next to it; one on
    // the seam of a closed surface goes to the side nearer to P.
    if (us == bounds[1] && (poles & 2)) {
        bj = nu - 2, bi = smp.closest_in_column(bj);
        if (bi == 0 && s->v_closed && smp.farther(1, nu - 2, nv - 2, nu - 2)) bi = nv - 1;
        vs = V[bi];
    }
    if (vs == bounds[3] && (poles & 4)) {
        bi = nv - 2, bj = smp.closest_in_row(bi);
        if (bj == 0 && s->u_closed && smp.farther(nv - 2, 1, nv - 2, nu - 2)) bj = nu - 1;
        us = U[bj];
    }
    if (us == bounds[0]) {
        if (range[1] == bounds[1] && s->u_closed) {
            if (smp.farther(bi, 1, bi, nu - 2)) bj = nu - 1, us = bounds[1];
        } else if (poles & 8) {
            bi = smp.closest_in_column(1);
            if (bi == 0 && s->v_closed && smp.farther(1, 1, nv - 2, 1)) bi = nv - 1;
            vs = V[bi];
        }
    }
    if (vs == bounds[2]) {
        if (range[3] == bounds[3] && s->v_closed) {
            if (smp.farther(1, bj, nv - 2, bj)) bi = nv - 1, vs = bounds[3];
        } else if (poles & 1) {
            bj = smp.closest_in_row(1);
            if (bj == 0 && s->u_closed && smp.farther(1, 1, 1, nu - 2)) bj = nu - 1;
            us = U[bj];
        }
    }
    us = std::min(us, range[1]), vs = std::min(vs, range[3]);
    refine(us, vs);
    return 0;
}
