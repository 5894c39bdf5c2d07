#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// One direction onto [b0, b1]: values at the old range ends land exactly on the new ones.
void ReparmDirection(int p, int nk, double* k, double* bounds, double b0, double b1) {
    const int m = nk - 1 - p;
    const double a0 = k[p], a1 = k[m];
    if (b0 == a0 && b1 == a1) return;
    // An empty range has no linear map; it is left as it is.
    if (!(a1 > a0)) return;
    const double scale = (b1 - b0) / (a1 - a0), shift = b0 - scale * a0;
    const auto map = [&](double t) {
        if (t == a0) return b0;
        if (t == a1) return b1;
        return scale * t + shift;
    };
    for (int i = 0; i < nk; ++i) k[i] = map(k[i]);
    k[p] = b0, k[m] = b1;
    bounds[0] = map(bounds[0]), bounds[1] = map(bounds[1]);
}
}  // namespace

KXX_CODE gdx_ReparmNurbSurf(int /*options*/, gdx_nurb_surf* s, double u0, double u1, double v0,
                            double v1) {
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    ReparmDirection(s->u_degree, s->num_of_u_knots, s->u_knots, s->u_bounds, u0, u1);
    ReparmDirection(s->v_degree, s->num_of_v_knots, s->v_knots, s->v_bounds, v0, v1);
    return 0;
}
