/*
 * Builds an edge curve from an optional model-space curve and a face array that it takes over. The
 * checks run before the entity exists, and a failure there frees the array. gcr__NewTaking then
 * makes the entity and attaches the array, so the later steps only fill in plain fields.
 */
#include "kxelib/gcr/gcr_int.h"

namespace {
// An edge curve needs its model-space curve or every face's parameter curve.
KXX_CODE gcr__CheckEdgeCurve(MDA_PTR mod_curve, int num_faces, const gdx_edge_curve_face* faces,
                             int mod_pref_flag) {
    if (num_faces < 1) return gcr__Fail(GCR_EDGE_CURVE_SURF_PTRS);
    if (mod_pref_flag != 0 && mod_pref_flag != 1) return gcr__Fail(GCR_EDGE_CURVE_MOD_PREF);
    // Readers of the edge walk num_faces entries, model curve or not.
    if (faces == nullptr) return gcr__Fail(GCR_NULL_MEMPTR);
    // With a model curve, the faces may have parm 0. Without one, a single face with parm 0 among
    // several rejects the edge.
    if (mod_curve != 0) return 0;
    for (int k = 0; k < num_faces; ++k)
        if (faces[k].parm == 0) return gcr__Fail(GCR_EDGE_CURVE_NEED_PARMS);
    return 0;
}
}  // namespace

KXX_CODE gcr_EdgeCurve(int options, MDA_PTR orig, MDA_PTR mod_curve, int num_faces,
                       gdx_edge_curve_face* faces, int mod_pref_flag, int model, MDA_PTR* out) {
    static constexpr const char* kName = "gcr_EdgeCurve";
    *out = 0;
    KXX_CODE rc = gcr__CheckModel(options, model);
    if (rc == 0 && !(options & GCR_NO_CHECKS))
        rc = gcr__CheckEdgeCurve(mod_curve, num_faces, faces, mod_pref_flag);
    if (rc != 0) {
        gcr__FreeBlock(faces);
        return rc;
    }
    gdx_edge_curve* edge = nullptr;
    rc = gcr__NewTaking(model, GDX_EDGE_CURVE_TF, faces, &gdx_edge_curve::faces, kName, &edge);
    // No free of faces here: the array was handed over in the call above.
    if (rc != 0) return rc;
    edge->num_faces = num_faces;
    edge->mod_curve = mod_curve;
    edge->mod_pref_flag = static_cast<char>(mod_pref_flag & 0xFF);
    edge->approx_curv = 0;
    return gcr__Enter(MDA_CREATE_BACKPTRS, edge, orig, kName, out);
}
