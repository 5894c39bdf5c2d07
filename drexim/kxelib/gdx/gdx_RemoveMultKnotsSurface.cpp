/*
 * Drops the surplus knots of a NURBS surface with their lines of control points, first in u and
 * then in v, and afterwards repairs breaks. Each direction is written back before the next is
 * examined, so the v pass reads the net as the u pass left it. Breaks found in either direction
 * are only remembered, and one conversion of the whole surface deals with them at the end.
 */
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
KXX_CODE RemoveMultKnotsSurfaceBody(int /*options*/, gdx_nurb_surf* s, int* modified) {
    *modified = 0;
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    bool any_break = false;
    for (const bool in_u : {true, false}) {
        const int nk = in_u ? s->num_of_u_knots : s->num_of_v_knots;
        const int lines = in_u ? s->num_of_u_ctrl_pts : s->num_of_v_ctrl_pts;
        const double* K = in_u ? s->u_knots : s->v_knots;
        std::vector<char> drop_knot, drop_line;
        bool broken = false;
        if (const KXX_CODE rc = gdx__SurplusKnots(K, nk, in_u ? s->u_order : s->v_order, lines,
                                                  &drop_knot, &drop_line, &broken))
            return rc;
        any_break = any_break || broken;
        std::vector<double> knots;
        for (int i = 0; i < nk; ++i)
            if (!drop_knot[i]) knots.push_back(K[i]);
        // Nothing to drop in this direction; a break found in it has already been recorded.
        if (static_cast<int>(knots.size()) == nk) continue;
        // Pack the kept lines: within every row in u, whole rows in v.
        const int nu = s->num_of_u_ctrl_pts, nv = s->num_of_v_ctrl_pts;
        std::vector<double> net;
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i)
                if (!drop_line[in_u ? i : j])
                    net.insert(net.end(), &s->ctrl_pts[j][4 * i], &s->ctrl_pts[j][4 * i] + 4);
        // Control lines equal knots less degree less one: degree 3 with 10 knots left gives 6
        // lines. The net packed above must hold that many in this direction.
        const int kept = static_cast<int>(knots.size()) - (in_u ? s->u_degree : s->v_degree) - 1;
        if (const KXX_CODE rc = gdx__ReplaceNurbSurfArrays(s, in_u, knots, in_u ? kept : nu,
                                                           in_u ? nv : kept, net.data()))
            return rc;
        *modified = 1;
    }
    if (!any_break) return 0;
    *modified = 1;
    return gdx_DiscontToContNurbSurf(0, s);
}
}  // namespace

// Running out of memory is posted as an error: the caller discards the surface record.
KXX_CODE gdx_RemoveMultKnotsSurface(int options, gdx_nurb_surf* s, int* modified) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return RemoveMultKnotsSurfaceBody(options, s, modified); },
        MPM_ERROR);
}
