#include "kxelib/gdx/gdx_int.h"

namespace {
// The face being copied: target model and the face's own surface. Copies do not nest.
int gdx__FaceCopyModel = 0;
MDA_PTR gdx__FaceCopySurf = 0;

// A copy of the source surface made in this copy, or a fresh one.
KXX_CODE gdx__FaceSurfaceCopy(MDA_PTR surf, MDA_PTR* copy) {
    if ((*copy = gdx__CopiedEntity(surf)) != 0) return 0;
    if (const KXX_CODE rc = gdx_CopyEntity(1, gdx__FaceCopyModel, surf, copy)) return rc;
    gdx__RecordCopiedEntity(surf, *copy);
    return 0;
}

KXX_CODE gdx__FillFaceEdgeCurve(const gdx_edge_curve* src, gdx_edge_curve* ec) {
    const int model = gdx__FaceCopyModel;
    ec->mod_pref_flag = src->mod_pref_flag;
    if (src->mod_curve != 0) {
        if (const KXX_CODE rc = gdx_CopyEntity(1, model, src->mod_curve, &ec->mod_curve)) return rc;
    }
    for (int k = 0; k < src->num_faces; ++k) {
        const gdx_edge_curve_face& f = src->faces[k];
        if (f.surf != gdx__FaceCopySurf) continue;
        if (ec->num_faces >= 1) {
            const std::size_t bytes = (ec->num_faces + 1) * sizeof(gdx_edge_curve_face);
            if (const KXX_CODE rc = mda_Realloc(0, ec, ec->faces, bytes, &ec->faces)) return rc;
            ec->faces[ec->num_faces] = gdx_edge_curve_face{};
        }
        gdx_edge_curve_face& g = ec->faces[ec->num_faces];
        if (const KXX_CODE rc = gdx__FaceSurfaceCopy(f.surf, &g.surf)) return rc;
        ++ec->num_faces;
        if (f.parm != 0) {
            if (const KXX_CODE rc = gdx_CopyEntity(1, model, f.parm, &g.parm)) return rc;
        }
    }
    return 0;
}

// Copies an edge curve of the face with only the records of the face's own surface, so that the
// copy does not pull in the neighbouring faces' surfaces. Answers 0 when it made the copy.
KXX_CODE gdx__CopyFaceEdgeCurve(MDA_PTR source, MDA_PTR* copy) {
    int type = 0, form = 0;
    if (mda_ReadTypeForm(source, &type, &form) != 0 || ddf_MakeTF(type, form) != GDX_EDGE_CURVE_TF)
        return 1;
    GdxLock lock;
    if (lock.lock(0, source) != 0) return 1;
    void* memory = nullptr;
    if (mda_MallocEntity2(0, gdx__FaceCopyModel, GDX_EDGE_CURVE_TF, &memory) != 0) return 1;
    auto* ec = static_cast<gdx_edge_curve*>(memory);
    KXX_CODE rc = mda_Malloc(0, ec, sizeof(gdx_edge_curve_face), &ec->faces);
    if (rc == 0) rc = gdx__FillFaceEdgeCurve(lock.as<gdx_edge_curve>(), ec);
    lock.release();
    if (rc == 0) rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, ec, copy);
    if (rc != 0) {
        gdx_FreeEntity(0, ec);
        return 1;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx_CopyEntity(int options, int model, MDA_PTR source, MDA_PTR* copy) {
    *copy = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, source)) return rc;
    GDX_COPY_RULE rule = nullptr;
    if (options == 0 && lock.tf() == GDX_FACE_TF) {
        gdx__FaceCopyModel = model;
        gdx__FaceCopySurf = lock.as<gdx_face>()->surf;
        rule = gdx__CopyFaceEdgeCurve;
    }
    void* duplicate = nullptr;
    KXX_CODE rc = gdx__CopyEntity2(0, model, rule, lock.get(), &duplicate);
    if (rc == 0) {
        rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, duplicate, copy);
        if (rc != 0) gdx_FreeEntity(0, duplicate);
    }
    return rc;
}
