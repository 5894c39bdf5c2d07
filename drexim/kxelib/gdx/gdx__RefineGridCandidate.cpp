/*
 * Improves the nearest grid sample k to a point P into a closer (u, v) on the surface. Samples on
 * collapsed boundaries are tried first, then P is projected onto the grid lines from k to its
 * neighbours, and the four combinations of those estimates are evaluated on the surface. Distances
 * are squared throughout, so dist and sqtol must be squared too, and uv changes only for a
 * strictly nearer point.
 */
#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// The parameter estimate from the foot of P on the line from neighbour n to k: value of n before
// it, of k beyond it, interpolated between.
double gdx__Estimate(const double* points, const double* P, int n, int k, double at_n,
                     double at_k) {
    if (n == k) return at_k;
    double foot[3], t = 0.0;
    mth_PointToLine(0, points + 3 * n, points + 3 * k, P, foot, &t);
    if (t > 1.0) return at_k;
    if (t < 0.0) return at_n;
    return (1 - t) * at_n + t * at_k;
}
}  // namespace

KXX_CODE gdx__RefineGridCandidate(int /*options*/, const void* surface, const double* P, int k,
                                  double dist, int N, int nu, int nv, const double* points,
                                  const double* parms, const int* flags, double sqtol,
                                  double* uv) {
    uv[0] = parms[2 * k], uv[1] = parms[2 * k + 1];
    double best = dist;
    // Samples lie row by row with v running fastest: with nv = 5, k = 13 is row 2, column 3.
    const int r = k % nv, q = k / nv;
    // A collapsed boundary is one point for every parameter along it: try it in the candidate's
    // row or column.
    const int poles[4] = {q * nv, q * nv + nv - 1, r, (nu - 1) * nv + r};
    // The flags come as u start, u end, v start, v end, while poles lists the v ends first, hence
    // the crossed order.
    const int flag_of[4] = {flags[2], flags[3], flags[0], flags[1]};
    for (int i = 0; i < 4; ++i) {
        if (!flag_of[i]) continue;
        const double d2 = mth_GetSquaredDistance(3, points + 3 * poles[i], P);
        if (d2 < best) {
            best = d2, k = poles[i];
            uv[0] = parms[2 * k], uv[1] = parms[2 * k + 1];
        }
    }
    if (best < sqtol) return 0;
    // At a grid edge the missing neighbour becomes k itself, which makes gdx__Estimate return k's
    // own parameter instead of reading outside the grid.
    const bool first_col = k % nv == 0, last_col = (k + 1) % nv == 0;
    const bool first_row = k < nv, last_row = k >= N - nv;
    const int left = first_col ? k : k - 1, right = last_col ? k : k + 1;
    const int up = first_row ? k : k - nv, down = last_row ? k : k + nv;
    const double uk = parms[2 * k], vk = parms[2 * k + 1];
    const double u_up = gdx__Estimate(points, P, up, k, parms[2 * up], uk);
    const double u_down = gdx__Estimate(points, P, down, k, parms[2 * down], uk);
    const double v_left = gdx__Estimate(points, P, left, k, parms[2 * left + 1], vk);
    const double v_right = gdx__Estimate(points, P, right, k, parms[2 * right + 1], vk);
    const struct {
        double u, v;
        bool any;
    } tries[4] = {{u_up, v_left, up != k || left != k},
                  {u_down, v_left, down != k || left != k},
                  {u_down, v_right, down != k || right != k},
                  {u_up, v_right, up != k || right != k}};
    for (const auto& t : tries) {
        if (!t.any) continue;
        double S[3];
        if (const KXX_CODE rc = gdx__EvalSurfacePnt(GDX_EVAL_NORMALISED, surface, t.u, t.v, S))
            return rc;
        const double d2 = mth_GetSquaredDistance(3, S, P);
        if (d2 < best) best = d2, uv[0] = t.u, uv[1] = t.v;
    }
    return 0;
}
