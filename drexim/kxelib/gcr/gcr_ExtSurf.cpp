/*
 * Builds an extruded surface from a generating curve, a vector and a v parameter, and enters it
 * with back pointers requested.
 */
#include <cstring>

#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr_ExtSurf(int options, MDA_PTR orig, const double* extrude_vec, MDA_PTR gen_curve,
                     double v_parm, int model, MDA_PTR* out) {
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    gdx_ext_surf* s = nullptr;
    if (const KXX_CODE rc = gcr__New(model, GDX_EXT_SURF_TF, &s)) return rc;
    // A null vector leaves the field as gcr__New set it.
    if (extrude_vec != nullptr) std::memcpy(s->extrude_vec, extrude_vec, sizeof s->extrude_vec);
    s->gen_curve = gen_curve;
    s->v_parm = v_parm;
    return gcr__Enter(MDA_CREATE_BACKPTRS, s, orig, "gcr_ExtSurf", out);
}
