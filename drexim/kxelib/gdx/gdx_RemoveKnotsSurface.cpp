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
}  // namespace

// Both directions run on contiguous copies of the net (rows for u, columns for v); the net is
// written once at the end.
KXX_CODE gdx_RemoveKnotsSurface(int /*options*/, gdx_nurb_surf* s, double tol, int* removed) {
    *removed = 0;
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const bool rational = s->rational != 0;
    const double D = tol * tol;
    int nu = s->num_of_u_ctrl_pts - 1, nv = s->num_of_v_ctrl_pts - 1;
    int nku = s->num_of_u_knots, nkv = s->num_of_v_knots;
    const std::size_t ustride = 4 * static_cast<std::size_t>(nu + 1);
    const std::size_t vstride = 4 * static_cast<std::size_t>(nv + 1);
    std::vector<double> rows(ustride * (nv + 1));
    for (int j = 0; j <= nv; ++j) std::copy_n(s->ctrl_pts[j], 4 * (nu + 1), &rows[j * ustride]);
    const int gone_u = RksRemoveKnotsOfDirection(s->u_knots, &nku, s->u_degree, &nu, D, rational,
                                                 nv + 1, ustride, rows.data());
    std::vector<double> cols(vstride * (nu + 1));
    for (int i = 0; i <= nu; ++i)
        for (int j = 0; j <= nv; ++j)
            std::copy_n(&rows[j * ustride + 4 * i], 4, &cols[i * vstride + 4 * j]);
    const int gone_v = RksRemoveKnotsOfDirection(s->v_knots, &nkv, s->v_degree, &nv, D, rational,
                                                 nu + 1, vstride, cols.data());
    if (gone_u + gone_v == 0) return 0;
    s->num_of_u_knots = nku, s->num_of_v_knots = nkv;
    s->num_of_u_ctrl_pts = nu + 1, s->num_of_v_ctrl_pts = nv + 1;
    if (gone_u > 0)
        if (const KXX_CODE rc = mda_Realloc(0, s, s->u_knots, sizeof(double) * nku, &s->u_knots))
            return rc;
    if (gone_v > 0)
        if (const KXX_CODE rc = mda_Realloc(0, s, s->v_knots, sizeof(double) * nkv, &s->v_knots))
            return rc;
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
