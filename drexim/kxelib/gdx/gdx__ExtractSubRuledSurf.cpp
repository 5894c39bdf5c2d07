#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// Rails that only a resampling of the surface follows.
bool ResampledRail(const void* rail) {
    switch (gdx__EntityTF(rail)) {
        case GDX_POLYLINE_TF:
        case GDX_COMP_CURVE_TF:
        case GDX_OFFSET_CURVE_TF:
            return true;
        default:
            return false;
    }
}
}  // namespace

// A new ruled surface between the iso-curves at v0 and v1 from u0 to u1 (forward across the seam
// of a closed surface when u1 < u0). Over the whole v range these are pieces of the rails, cut
// at the same fractions of each rail's range; the first runs backwards under the end flag.
KXX_CODE gdx__ExtractSubRuledSurf(int /*options*/, MDA_PTR surface, int model, double u0, double u1,
                                  double v0, double v1, double /*tol*/, int* reparametrised,
                                  MDA_PTR* result) {
    *result = 0;
    *reparametrised = 1;
    if (u1 == u0 || !(v1 > v0)) return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, surface);
    double b[4];
    if (const KXX_CODE rc = gdx__CheckSubRectangle(surface, u0, u1, v0, v1, b)) return rc;
    GdxLock lock, first_lock, second_lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_ruled_surf>();
    if (const KXX_CODE rc = first_lock.lock(0, s->first_curve)) return lock.close(rc);
    if (const KXX_CODE rc = second_lock.lock(0, s->second_curve)) {
        if (const KXX_CODE c = first_lock.release()) return lock.close(c);
        return lock.close(rc);
    }
    const void* first = first_lock.get();
    const void* second = second_lock.get();
    KXX_CODE rc = 0;
    MDA_PTR a = 0, c = 0;
    if (ResampledRail(first) || ResampledRail(second) || v0 != b[2] || v1 != b[3]) {
        // Iso-curves inside the v range and rails of these kinds need the surface resampled or
        // its NURBS form, which this build does not make.
        rc = mpm__SetError(0, GDX_ENTITYNOTSUPPORTED, MPM_ERROR);
    } else {
        double r1[2], r2[2];
        rc = gdx_GetCurvePBounds(0, s->first_curve, r1);
        if (rc == 0) rc = gdx_GetCurvePBounds(0, s->second_curve, r2);
        const double l1 = r1[1] - r1[0], l2 = r2[1] - r2[0];
        if (rc == 0 && s->end_flag)
            rc = gdx__CopyCurvePiece(first, model, false, r1[0] + (1 - u0) * l1,
                                     r1[0] + (1 - u1) * l1, &a, 0);
        else if (rc == 0)
            rc = gdx__CopyCurvePiece(first, model, false, r1[0] + u0 * l1, r1[0] + u1 * l1, &a);
        if (rc == 0)
            rc = gdx__CopyCurvePiece(second, model, false, r2[0] + u0 * l2, r2[0] + u1 * l2, &c);
        if (rc == 0) rc = gcr_RuledSurf(0, s->hdr.orig_db_ptr, 0, a, c, model, result);
    }
    bool failed_cleanup = false;
    if (rc != 0 && a != 0 && mda__FreePtr(0, a) != 0) failed_cleanup = true;
    if (rc != 0 && c != 0 && mda__FreePtr(0, c) != 0) failed_cleanup = true;
    const KXX_CODE r2 = second_lock.release();
    const KXX_CODE r1 = first_lock.release();
    if (r1 != 0 || r2 != 0) return lock.close(r1 != 0 ? r1 : r2);
    if (failed_cleanup) return lock.close(gdx__CleanupError("gdx__ExtractSubRuledSurf", __LINE__));
    return lock.close(rc);
}
