/*
 * Cuts a parameter rectangle out of an offset surface by walking down to the first base that is
 * not itself an offset, cutting that base and offsetting the piece once. The rectangle goes to the
 * base unchanged, and the base's extractor decides what is reported in reparametrised.
 */
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_surface_int.h"

// A chain of offsets becomes one offset, by the summed distance, of the innermost base's piece.
KXX_CODE gdx__ExtractSubOffsetSurf(int /*options*/, MDA_PTR surface, int model, double u0,
                                   double u1, double v0, double v1, double tol, int* reparametrised,
                                   MDA_PTR* result) {
    *result = 0;
    *reparametrised = 1;
    MDA_PTR current = surface, orig = 0, base = 0;
    double distance = 0.0;
    MDA_TF base_tf = 0;
    for (bool first = true;; first = false) {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, current)) return rc;
        const auto* s = lock.as<gdx_offset_surf>();
        if (first) orig = s->hdr.orig_db_ptr;
        // Distances add with their signs: an offset of 2.0 over one of -0.5 gives a single offset
        // of 1.5.
        distance += s->off_distance;
        base = s->surface;
        int type = 0, form = 0;
        if (base == 0 || mda_ReadTypeForm(base, &type, &form) != 0)
            return lock.close(mpm__SetError(0, GDX_BADDATA2, MPM_ERROR, current));
        base_tf = ddf_MakeTF(type, form);
        if (base_tf == GDX_RECT_TRIM_SURF_TF)
            return lock.close(mpm__SetError(0, GDX_BADDATA2, MPM_ERROR, current));
        // Each offset is released before the next is locked, so the walk holds one lock at a time.
        if (const KXX_CODE rc = lock.release()) return rc;
        if (base_tf != GDX_OFFSET_SURF_TF) break;
        current = base;
    }
    if (!gdx__HasSubSurfaceExtractor(base_tf))
        return mpm__SetError(0, GDX_BADDATA2, MPM_ERROR, current);
    MDA_PTR piece = 0;
    if (const KXX_CODE rc = gdx__ExtractSubSurfaceOfKind(base_tf, base, model, u0, u1, v0, v1, tol,
                                                         reparametrised, &piece))
        return rc;
    // The piece already exists in the model here, so a failed offset has to free it again.
    if (const KXX_CODE c = gcr_OffsetSurf(0, orig, nullptr, distance, piece, model, result)) {
        *result = 0;
        if (mda__FreePtr(0, piece) != 0)
            return gdx__CleanupError("gdx__ExtractSubOffsetSurf", __LINE__);
        return c;
    }
    return 0;
}
