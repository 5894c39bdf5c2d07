/*
 * Cuts a rectangle out of a rectangular trim by copying its base into the model, converting the
 * four limits to base parameters and trimming the copy anew with the same senses. Bounds and
 * closure are read from the copy, and the old trim's ends serve as the reference for the
 * conversion.
 */
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_surface_int.h"

// A new trim of a copy of the base: the rectangle, given from the trim's start, goes back to base
// parameters.
KXX_CODE gdx__ExtractSubRTS(int /*options*/, MDA_PTR surface, int model, double u0, double u1,
                            double v0, double v1, double /*tol*/, int* reparametrised,
                            MDA_PTR* result) {
    *result = 0;
    *reparametrised = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* t = lock.as<gdx_rect_trim_surf>();
    MDA_PTR base = 0;
    if (const KXX_CODE rc = gdx_CopyEntity(0, model, t->surface, &base)) return lock.close(rc);
    double b[4];
    int uc = 0, vc = 0;
    KXX_CODE rc = gdx_GetSurfPBounds(0, base, b);
    if (rc == 0) rc = gdx_GetSurfaceClosure(0, base, &uc, &vc);
    if (rc == 0) {
        double lim[4] = {u0, u1, v0, v1};
        const double ue[2] = {t->u0, t->u1}, ve[2] = {t->v0, t->v1};
        // Limits 0 and 1 use the u closure, sense, ends and bounds, 2 and 3 those of v; the first
        // error stops the loop.
        for (int k = 0; k < 4 && rc == 0; ++k) {
            const bool in_u = k < 2;
            rc = gdx__ConvertTrimParmToParm(0, lim[k], in_u ? uc : vc,
                                            in_u ? t->u_sense : t->v_sense, in_u ? ue : ve,
                                            in_u ? b : b + 2, &lim[k]);
        }
        if (rc == 0)
            rc = gcr_RectTrimSurf(0, t->hdr.orig_db_ptr, t->u_sense, t->v_sense, lim[0], lim[1],
                                  lim[2], lim[3], base, model, result);
    }
    // Without a new trim nothing refers to the copied base, so it is freed here.
    if (rc != 0) {
        *result = 0;
        if (mda__FreePtr(0, base) != 0)
            return lock.close(gdx__CleanupError("gdx__ExtractSubRTS", __LINE__));
    }
    return lock.close(rc);
}
