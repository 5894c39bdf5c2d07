#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The knot goes from every control line of the direction together, each copy only while all
// lines pass; the work runs on a contiguous copy of the net, written back once.
KXX_CODE RemoveOneKnotSurfaceBody(int options, gdx_nurb_surf* s, double u, int count, double tol,
                                  int* removed) {
    *removed = 0;
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const bool in_u = (options & GDX_SURF_IN_U) != 0;
    const int p = in_u ? s->u_degree : s->v_degree;
    const int nk = in_u ? s->num_of_u_knots : s->num_of_v_knots;
    const int n = (in_u ? s->num_of_u_ctrl_pts : s->num_of_v_ctrl_pts) - 1;
    const int lines = in_u ? s->num_of_v_ctrl_pts : s->num_of_u_ctrl_pts;
    const double* U = in_u ? s->u_knots : s->v_knots;
    if (count <= 0 || u == U[p] || u == U[nk - 1 - p]) return 0;
    const int r = gdx__SeqFindKnotSpan(U, nk - 1, p + 1, u, 1);
    if (U[r] != u) return 0;
    int mult = 0;
    while (r - mult >= 0 && U[r - mult] == u) ++mult;
    const double D =
        tol > std::sqrt(0.1 * DBL_MAX) ? DBL_MAX : tol * tol / (static_cast<double>(count) * count);

    const std::size_t stride = 4 * static_cast<std::size_t>(n + 1);
    std::vector<double> work(stride * lines);
    // Line l of the work copy: row l for u, column l for v.
    const auto slot = [&](int l, int i) { return &work[l * stride + 4 * i]; };
    for (int l = 0; l < lines; ++l)
        for (int i = 0; i <= n; ++i)
            std::copy_n(in_u ? s->ctrl_pts[l] + 4 * i : s->ctrl_pts[i] + 4 * l, 4, slot(l, i));
    // The removal shifts the knots it is given: a copy, so that the surface changes only once
    // its new arrays are in hand.
    std::vector<double> knots(U, U + nk);
    const int t = gdx__RemoveKnotFromLines(knots.data(), nk - 1, p, u, r, mult,
                                           std::min(mult, count), D, s->rational != 0,
                                           1e4 * gdx_Tol(ZERO_TOL), lines, n, stride, work.data());
    if (t == 0) return 0;
    knots.resize(nk - t);
    const int nu = in_u ? n + 1 - t : s->num_of_u_ctrl_pts;
    const int nv = in_u ? s->num_of_v_ctrl_pts : n + 1 - t;
    std::vector<double> net(4 * static_cast<std::size_t>(nu) * nv);
    for (int l = 0; l < lines; ++l)
        for (int i = 0; i <= n - t; ++i)
            std::copy_n(slot(l, i), 4, &net[4 * (in_u ? l * nu + i : i * nu + l)]);
    if (const KXX_CODE rc = gdx__ReplaceNurbSurfArrays(s, in_u, knots, nu, nv, net.data()))
        return rc;
    *removed = t;
    return 0;
}
}  // namespace

KXX_CODE gdx_RemoveOneKnotSurface(int options, gdx_nurb_surf* s, double u, int count, double tol,
                                  int* removed) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return RemoveOneKnotSurfaceBody(options, s, u, count, tol, removed); });
}
