#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// A tube angle strictly inside the forward range from u0 to u1 and less than half a turn ahead
// of u0, so that the three points of the tube arc fix its sense.
double TubeInteriorAngle(double u0, double u1) {
    if (u1 > u0) return (2.0 * u0 + u1) / 3.0;
    if (kGdxTwoPi - u0 > u1) return 0.5 * (u0 + kGdxTwoPi);
    const double half = 0.5 * u1;  // ahead of u0 by half + 2 pi - u0
    if (half + kGdxTwoPi - u0 < kGdxPi) return half;
    const double um = u0 + gdx__ForwardSpan(u0, u1) / 3.0;
    return um > kGdxTwoPi ? um - kGdxTwoPi : um;
}
}  // namespace

// The tube arc of the piece at v0 swept about the reversed axis, which moves the tube circle
// the way v increases.
KXX_CODE gdx__ExtractSubTorusSurf(int /*options*/, MDA_PTR surface, int model, double u0, double u1,
                                  double v0, double v1, int* reparametrised, MDA_PTR* result) {
    if (u1 == u0 || v1 == v0) return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
    *result = 0;
    *reparametrised = 1;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    if (lock.tf() != GDX_TORUS_TF)
        return lock.close(mpm__SetError(0, GDX_BADDATA2, MPM_ERROR, surface));
    const auto* s = lock.as<gdx_torus>();
    double a[3], b[3], cc[3], p1[3], pm[3];
    for (const auto& [u, p] : {std::pair{0.0, a}, std::pair{kGdxPi, b}, std::pair{u0, p1},
                               std::pair{TubeInteriorAngle(u0, u1), pm}})
        if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, s, u, v0, p)) return lock.close(rc);
    for (int k = 0; k < 3; ++k) cc[k] = 0.5 * (a[k] + b[k]);
    MDA_PTR gen = 0;
    if (const KXX_CODE rc = gdx__ArcFromTowards(s->hdr.orig_db_ptr, p1, cc, pm, s->min_radius,
                                                gdx__ForwardSpan(u0, u1), model, &gen))
        return lock.close(rc);
    double axis[3];
    mth_UnitizeVector(3, s->axis_vec, axis);
    for (double& c : axis) c = -c;
    return lock.close(gdx__RevolvePiece(s->hdr.orig_db_ptr, gen, s->center, axis,
                                        gdx__ForwardSpan(v0, v1), model, "gdx__ExtractSubTorusSurf",
                                        result));
}
