/*
 * Builds an offset surface entity over an existing base surface and enters it in the model with
 * back pointers. The base is first tested for continuity, unless checks are off or no tolerances
 * are given.
 */
#include "kxelib/gcr/gcr_int.h"
#include "kxelib/gdx/gdx_surfcont.h"

KXX_CODE gcr_OffsetSurf(int options, MDA_PTR orig, const double* cont_tol, double off_distance,
                        MDA_PTR surface, int model, MDA_PTR* out) {
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    if (!(options & GCR_NO_CHECKS) && cont_tol != nullptr) {
        int cu = 0, cv = 0;
        if (const KXX_CODE rc =
                gdx_GetSurfContinuity(GDX_CONT_GEOMETRIC, surface, cont_tol, &cu, &cv))
            return rc;
        // Both directions need at least order 1, so cu = 2 with cv = 0 is still refused.
        if (cu < 1 || cv < 1) return gcr__Fail(GCR_OFF_SURF_CONT);
    }
    gdx_offset_surf* s = nullptr;
    if (const KXX_CODE rc = gcr__New(model, GDX_OFFSET_SURF_TF, &s)) return rc;
    s->off_distance = off_distance;
    s->surface = surface;
    return gcr__Enter(MDA_CREATE_BACKPTRS, s, orig, "gcr_OffsetSurf", out);
}
