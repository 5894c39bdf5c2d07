#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
bool DirectionClamped(const double* K, int nk, int p) {
    return K[0] == K[p] && K[nk - 1] == K[nk - 1 - p];
}
}  // namespace

// Every control line of an unclamped direction goes through the curve clamping, each from the
// same unclamped knot vector; the surface's knot array takes the clamped knots at the end.
KXX_CODE gdx__UnclampToClampNurbSurf(int /*options*/, int /*model*/, gdx_nurb_surf* s) {
    const int nu = s->num_of_u_ctrl_pts, nv = s->num_of_v_ctrl_pts;
    for (const bool in_u : {true, false}) {
        const int p = in_u ? s->u_degree : s->v_degree;
        const int nk = in_u ? s->num_of_u_knots : s->num_of_v_knots;
        double* K = in_u ? s->u_knots : s->v_knots;
        if (DirectionClamped(K, nk, p)) continue;
        const int n = in_u ? nu : nv, lines = in_u ? nv : nu;
        const std::vector<double> unclamped(K, K + nk);
        std::vector<double> column(in_u ? 0 : 4 * static_cast<std::size_t>(nv));
        gdx_nurb_curve line{};
        line.degree = p, line.order = p + 1, line.num_of_knots = nk, line.num_of_ctrl_pts = n;
        line.rational = 1, line.knots = K;
        for (int l = 0; l < lines; ++l) {
            std::copy(unclamped.begin(), unclamped.end(), K);
            line.periodic = 1;
            if (in_u) {
                line.ctrl_pts = s->ctrl_pts[l];
            } else {
                for (int j = 0; j < nv; ++j) std::copy_n(s->ctrl_pts[j] + 4 * l, 4, &column[4 * j]);
                line.ctrl_pts = column.data();
            }
            gdx__UnclampToClampNurbCurve(0, &line);
            if (!in_u)
                for (int j = 0; j < nv; ++j) std::copy_n(&column[4 * j], 4, s->ctrl_pts[j] + 4 * l);
        }
        (in_u ? s->u_periodic : s->v_periodic) = 0;
    }
    return 0;
}
