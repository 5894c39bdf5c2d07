/*
 * Closes breaks in a NURBS surface by merging the two control lines at each break into their mean,
 * in u first and then in v. gdx__JoinBreaks edits copies of the knots and lists the lines to
 * merge, and the net is reduced in a working copy. The surface itself is changed only once all the
 * new arrays exist, so a failed allocation leaves it as it was.
 */
#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The net as rows (v index) of points (u index), four doubles each.
struct Net {
    int nu, nv;
    std::vector<double> pts;
    // Rows lie end to end, so with nu = 3 the point at i = 1, j = 2 starts at double 4 * (2 * 3 +
    // 1) = 28.
    double* at(int i, int j) { return &pts[4 * (static_cast<std::size_t>(j) * nu + i)]; }
};

KXX_CODE DiscontToContNurbSurfBody(int /*options*/, gdx_nurb_surf* s) {
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    std::vector<double> U(s->u_knots, s->u_knots + s->num_of_u_knots);
    std::vector<double> V(s->v_knots, s->v_knots + s->num_of_v_knots);
    std::vector<int> ju, jv;
    gdx__JoinBreaks(s->u_degree, s->num_of_u_ctrl_pts, &U, &ju);
    gdx__JoinBreaks(s->v_degree, s->num_of_v_ctrl_pts, &V, &jv);
    if (ju.empty() && jv.empty()) return 0;
    Net net{s->num_of_u_ctrl_pts, s->num_of_v_ctrl_pts, {}};
    for (int j = 0; j < net.nv; ++j)
        net.pts.insert(net.pts.end(), s->ctrl_pts[j], s->ctrl_pts[j] + 4 * net.nu);
    // Each join averages two control lines into the first and drops the second.
    for (const int a : ju) {
        // Every row loses a point, so the net is rebuilt: with nu = 5 and a = 1 the new columns
        // are 0, the mean of 1 and 2, then 3 and 4.
        Net out{net.nu - 1, net.nv, std::vector<double>(4 * (net.nu - 1) * net.nv)};
        for (int j = 0; j < net.nv; ++j)
            for (int i = 0, t = 0; i < net.nu; ++i) {
                if (i == a + 1) continue;
                for (int c = 0; c < 4; ++c)
                    out.at(t, j)[c] =
                        i == a ? 0.5 * (net.at(a, j)[c] + net.at(a + 1, j)[c]) : net.at(i, j)[c];
                ++t;
            }
        net = std::move(out);
    }
    for (const int a : jv) {
        for (int i = 0; i < net.nu; ++i)
            for (int c = 0; c < 4; ++c)
                net.at(i, a)[c] = 0.5 * (net.at(i, a)[c] + net.at(i, a + 1)[c]);
        // Row a + 1 is one contiguous block, so here it can be erased in place.
        net.pts.erase(net.pts.begin() + 4 * (a + 1) * net.nu,
                      net.pts.begin() + 4 * (a + 2) * net.nu);
        --net.nv;
    }
    GdxSurfArrays fresh;
    // A zero knot count marks a direction without joins: its new knot array stays null and is not
    // filled.
    if (const KXX_CODE rc =
            gdx__NewSurfArrays(ju.empty() ? 0 : static_cast<int>(U.size()),
                               jv.empty() ? 0 : static_cast<int>(V.size()), net.nv, 4 * net.nu, &fresh))
        return rc;
    if (fresh.u_knots != nullptr) std::copy(U.begin(), U.end(), fresh.u_knots);
    if (fresh.v_knots != nullptr) std::copy(V.begin(), V.end(), fresh.v_knots);
    for (int j = 0; j < net.nv; ++j) std::copy_n(net.at(0, j), 4 * net.nu, fresh.ctrl_pts[j]);
    gdx__CommitSurfArrays(s, &fresh);
    // These counts hold for an unjoined direction too, because its knot copy and net size were not
    // altered.
    s->num_of_u_knots = static_cast<int>(U.size()), s->num_of_v_knots = static_cast<int>(V.size());
    s->num_of_u_ctrl_pts = net.nu, s->num_of_v_ctrl_pts = net.nv, s->u_coords = 4 * net.nu;
    return 0;
}
}  // namespace

KXX_CODE gdx_DiscontToContNurbSurf(int options, gdx_nurb_surf* s) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return DiscontToContNurbSurfBody(options, s); });
}
