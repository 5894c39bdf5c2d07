/*
 * Raises the degree of a NURBS surface by one in u or in v, keeping its shape. The chosen
 * direction's knots are checked and extended once, then each control line is elevated as if it
 * were a curve. The results collect in a buffer ordered by line, are laid out again as rows, and
 * replace the surface's arrays in one call. The surface is only read until that call.
 */
#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// Clamped and ascending; a NaN fails every comparison and so is refused too (the run count below
// would never end on one).
bool EsdClamped(const double* T, int m, int p) {
    // The first p + 1 knots must be equal, and so must the last p + 1, because the end points are
    // copied over unchanged.
    for (int k = 1; k <= p; ++k)
        if (T[k] != T[0] || T[m - k] != T[m]) return false;
    for (int k = 1; k <= m; ++k)
        if (!(T[k - 1] <= T[k])) return false;
    // A range of no length would leave no span to evaluate in.
    return T[0] < T[m];
}

// Each new control point is the mean of the p + 1 blossoms of its line at the new knots
// U'[i + 1 .. i + p + 1] with one left out, worked in two buffers per point; the lines are the
// rows (u) or the columns (v) of a copy of the net.
KXX_CODE ElevateSurfaceDegreeBody(int options, gdx_nurb_surf* s) {
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    // Without GDX_ELEVATE_U the v direction is elevated.
    const bool in_u = (options & GDX_ELEVATE_U) != 0;
    const int p = in_u ? s->u_degree : s->v_degree;
    if (p + 1 > GDX_MAX_DEG) return mpm__SetError(0, GDX_MAXDEGEXCEEDED, MPM_ERROR, GDX_MAX_DEG);
    const double* T = in_u ? s->u_knots : s->v_knots;
    const int m = (in_u ? s->num_of_u_knots : s->num_of_v_knots) - 1;
    const int n = (in_u ? s->num_of_u_ctrl_pts : s->num_of_v_ctrl_pts) - 1;
    if (!EsdClamped(T, m, p)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const int lines = in_u ? s->num_of_v_ctrl_pts : s->num_of_u_ctrl_pts;

    std::vector<double> U;
    U.reserve(static_cast<std::size_t>(2 * m + 4));
    U.insert(U.end(), p + 2, T[0]);
    // Each distinct interior knot gains one copy: degree 2 on 0 0 0 1 1 2 2 2 gives four 0s, three
    // 1s and four 2s, so nn = 11 - 4 - 1 = 6.
    for (int i = p + 1; i <= m - p - 1;) {
        int k = i;
        while (k <= m - p - 1 && T[k] == T[i]) ++k;
        U.insert(U.end(), k - i + 1, T[i]);
        i = k;
    }
    U.insert(U.end(), p + 2, T[m]);
    const int nn = static_cast<int>(U.size()) - (p + 2) - 1;  // last new index

    // Line l and position i swap roles between the directions, which lets one set of loops serve
    // both.
    const auto old_pt = [&](int l, int i) {
        return in_u ? s->ctrl_pts[l] + 4 * i : s->ctrl_pts[i] + 4 * l;
    };
    std::vector<double> Q(static_cast<std::size_t>(lines) * (nn + 1) * 4);
    const auto new_pt = [&](int l, int i) {
        return &Q[(static_cast<std::size_t>(l) * (nn + 1) + i) * 4];
    };
    double A[GDX_MAX_ORDER][4], B[GDX_MAX_ORDER][4];
    for (int l = 0; l < lines; ++l) {
        std::copy_n(old_pt(l, 0), 4, new_pt(l, 0));
        std::copy_n(old_pt(l, n), 4, new_pt(l, nn));
        // The span search restarts for each line and then only moves forward, as U ascends.
        int L = 0;
        for (int i = 1; i < nn; ++i) {
            for (int k = L; k < m; ++k)
                if (T[k] <= U[i] && U[i] < T[k + 1]) {
                    L = k;
                    break;
                }
            for (int j = 0; j <= p; ++j) {
                std::copy_n(old_pt(l, L - p + j), 4, A[j]);
                std::copy_n(old_pt(l, L - p + j), 4, B[j]);
            }
            for (int r = p; r >= 1; --r) {
                const double x1 = U[i + r + 1], x0 = U[i + r];
                // Going down keeps the lower neighbour at its previous level. The divisor is
                // positive because T[k] to T[k + r] always covers the non-empty span at L.
                for (int k = L; k >= L - r + 1; --k) {
                    const int j = k - L + p;
                    const double a = T[k], b = T[k + r], d = b - a;
                    for (int c = 0; c < 4; ++c) {
                        // A must be updated before B, which adds the new A as the blossom that
                        // leaves out U[i + r].
                        A[j][c] = ((x1 - a) * A[j][c] + (b - x1) * A[j - 1][c]) / d;
                        B[j][c] = ((x0 - a) * B[j][c] + (b - x0) * B[j - 1][c]) / d + A[j][c];
                    }
                }
            }
            for (int c = 0; c < 4; ++c) new_pt(l, i)[c] = B[p][c] / (p + 1);
        }
    }

    const int ncu = in_u ? nn + 1 : s->num_of_u_ctrl_pts;
    const int ncv = in_u ? s->num_of_v_ctrl_pts : nn + 1;
    std::vector<double> net(4 * static_cast<std::size_t>(ncu) * ncv);
    for (int l = 0; l < lines; ++l)
        for (int i = 0; i <= nn; ++i)
            std::copy_n(new_pt(l, i), 4, &net[4 * (in_u ? l * ncu + i : i * ncu + l)]);
    // Degree and orders follow only on success, so a refused replacement leaves them matching the
    // old arrays.
    if (const KXX_CODE rc = gdx__ReplaceNurbSurfArrays(s, in_u, U, ncu, ncv, net.data())) return rc;
    (in_u ? s->u_degree : s->v_degree) = p + 1;
    s->u_order = s->u_degree + 1, s->v_order = s->v_degree + 1;
    return 0;
}
}  // namespace

KXX_CODE gdx_ElevateSurfaceDegree(int options, gdx_nurb_surf* s) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return ElevateSurfaceDegreeBody(options, s); });
}
