/*
 * Installs new knots for one direction and a new control net, copied row by row with u fastest.
 * The fresh arrays are allocated and filled before the commit, so a failed allocation leaves the
 * surface and its counts untouched.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__ReplaceNurbSurfArrays(gdx_nurb_surf* s, bool in_u, std::span<const double> knots,
                                    int nu, int nv, const double* net) {
    const int nk = static_cast<int>(knots.size());
    GdxSurfArrays fresh;
    if (const KXX_CODE rc = gdx__NewSurfArrays(in_u ? nk : 0, in_u ? 0 : nk, nv, 4 * nu, &fresh))
        return rc;
    std::copy(knots.begin(), knots.end(), in_u ? fresh.u_knots : fresh.v_knots);
    for (int j = 0; j < nv; ++j)
        std::copy_n(net + 4 * static_cast<std::size_t>(nu) * j, 4 * nu, fresh.ctrl_pts[j]);
    gdx__CommitSurfArrays(s, &fresh);
    (in_u ? s->num_of_u_knots : s->num_of_v_knots) = nk;
    s->num_of_u_ctrl_pts = nu, s->num_of_v_ctrl_pts = nv;
    s->u_coords = 4 * nu;
    return 0;
}
