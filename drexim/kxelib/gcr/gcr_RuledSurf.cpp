/*
 * Builds a ruled surface entity from two curves and enters it with back pointers; only the model
 * is checked, the curves are stored as given.
 */
#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr_RuledSurf(int options, MDA_PTR orig, int end_flag, MDA_PTR first_curve,
                       MDA_PTR second_curve, int model, MDA_PTR* out) {
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    gdx_ruled_surf* s = nullptr;
    if (const KXX_CODE rc = gcr__New(model, GDX_RULED_SURF_TF, &s)) return rc;
    // Only the low byte is kept: 256 is stored as 0.
    s->end_flag = static_cast<char>(end_flag & 0xFF);
    s->first_curve = first_curve;
    s->second_curve = second_curve;
    return gcr__Enter(MDA_CREATE_BACKPTRS, s, orig, "gcr_RuledSurf", out);
}
