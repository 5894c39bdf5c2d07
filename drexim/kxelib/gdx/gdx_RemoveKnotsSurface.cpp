#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// Every distinct interior knot of one direction tried in turn on lines of the work copy (each
// n + 1 points at the given stride); answers the copies removed and shortens U and n.
int RksRemoveKnotsOfDirection(double* U, int* nk, int p, int* n, double D, bool rational, int lines,
                              std::size_t stride, double* P) {
    int gone = 0;
    for (int idx = p + 1; idx <= *nk - p - 2;) {
        const double u = U[idx];
        int r = idx;
        while (r + 1 < *nk && U[r + 1] == u) ++r;
        const int s = r - idx + 1;
        const int t = gdx__RemoveKnotFromLines(U, *nk - 1, p, u, r, s, s, D, rational,
                                               gdx_Tol(ZERO_TOL), lines, *n, stride, P);
        *nk -= t, *n -= t, gone += t;
        idx = r - t + 1;
    }
    return gone;
}

// Both directions run on copies of the knots and contiguous copies of the net (rows for u,
// columns for v), all taken first; the surface is written once at the end, so that a failed
// allocation between two removals leaves it as it was.
KXX_CODE RemoveKnotsSurfaceBody(int /*options*/, gdx_nurb_surf* s, double tol, int* removed) {
    *removed = 0;
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const bool rational = s->rational != 0;
    const double D = tol * tol;
    int nu = s->num_of_u_ctrl_pts - 1, nv = s->num_of_v_ctrl_pts - 1;
    int nku = s->num_of_u_knots, nkv = s->num_of_v_knots;
    const std::size_t ustride = 4 * static_cast<std::size_t>(nu + 1);
    const std::size_t vstride = 4 * static_cast<std::size_t>(nv + 1);
    std::vector<double> uk(s->u_knots, s->u_knots + nku), vk(s->v_knots, s->v_knots + nkv);
    std::vector<double> rows(ustride * (nv + 1)), cols(vstride * (nu + 1));
    for (int j = 0; j <= nv; ++j) std::copy_n(s->ctrl_pts[j], 4 * (nu + 1), &rows[j * ustride]);
    const int gone_u = RksRemoveKnotsOfDirection(uk.data(), &nku, s->u_degree, &nu, D, rational,
                                                 nv + 1, ustride, rows.data());
    for (int i = 0; i <= nu; ++i)
        for (int j = 0; j <= nv; ++j)
            std::copy_n(&rows[j * ustride + 4 * i], 4, &cols[i * vstride + 4 * j]);
    const int gone_v = RksRemoveKnotsOfDirection(vk.data(), &nkv, s->v_degree, &nv, D, rational,
                                                 nu + 1, vstride, cols.data());
    if (gone_u + gone_v == 0) return 0;
    s->num_of_u_knots = nku, s->num_of_v_knots = nkv;
    s->num_of_u_ctrl_pts = nu + 1, s->num_of_v_ctrl_pts = nv + 1;
    if (gone_u > 0) {
        if (const KXX_CODE rc = mda_Realloc(0, s, s->u_knots, sizeof(double) * nku, &s->u_knots))
            return rc;
        std::copy_n(uk.data(), nku, s->u_knots);
    }
    if (gone_v > 0) {
        if (const KXX_CODE rc = mda_Realloc(0, s, s->v_knots, sizeof(double) * nkv, &s->v_knots))
            return rc;
        std::copy_n(vk.data(), nkv, s->v_knots);
    }
    s->u_coords = 4 * (nu + 1);
    if (const KXX_CODE rc = mda_ReallocArray(0, s, s->ctrl_pts, sizeof(double), &s->ctrl_pts, 2,
                                             nv + 1, s->u_coords))
        return rc;
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i)
            std::copy_n(&cols[i * vstride + 4 * j], 4, s->ctrl_pts[j] + 4 * i);
    *removed = gone_u + gone_v;
    return 0;
}
}  // namespace

KXX_CODE gdx_RemoveKnotsSurface(int options, gdx_nurb_surf* s, double tol, int* removed) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return RemoveKnotsSurfaceBody(options, s, tol, removed); });
}
