#include "kxelib/gdx/gdx_int.h"

namespace {
// The copy under way: target model and, while a face is copied, the face's own surface and the
// copy made of it. The store runs one deep copy at a time, so these serve that one.
int gdx__CopyModel = 0;
const DDF* gdx__CopyDictionary = nullptr;
bool gdx__FaceRule = false;
MDA_PTR gdx__FaceCopySurf = 0;
MDA_PTR gdx__FaceSurfCopy = 0;

// One more entity copied afresh within the copy under way: entered in the target model and in
// the copy's map, its own references followed like every other.
KXX_CODE gdx__CopyWithin(MDA_PTR source, MDA_PTR* copy) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, source)) return rc;
    void* made = nullptr;
    KXX_CODE rc = mda_CopyEntity2(MDA_COPY_CONTINUE, gdx__CopyModel, nullptr, lock.get(), &made);
    if (made != nullptr) {
        *copy = static_cast<const MDA_ENTITY_HEADER*>(made)->db_ptr;
        const KXX_CODE unlocked = mda_UnlockEntity(0, *copy);
        if (rc == 0) rc = unlocked;
    }
    return lock.close(rc);
}

// The copy of the face's surface: one for the face and all its edge-curve records.
KXX_CODE gdx__FaceSurfaceCopy(MDA_PTR* copy) {
    if (gdx__FaceSurfCopy == 0) {
        if (const KXX_CODE rc = gdx__CopyWithin(gdx__FaceCopySurf, &gdx__FaceSurfCopy)) return rc;
    }
    *copy = gdx__FaceSurfCopy;
    return 0;
}

KXX_CODE gdx__FillFaceEdgeCurve(const gdx_edge_curve* src, gdx_edge_curve* ec) {
    ec->mod_pref_flag = src->mod_pref_flag;
    if (src->mod_curve != 0) {
        if (const KXX_CODE rc = gdx__CopyWithin(src->mod_curve, &ec->mod_curve)) return rc;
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
        if (const KXX_CODE rc = gdx__FaceSurfaceCopy(&g.surf)) return rc;
        ++ec->num_faces;
        if (f.parm != 0) {
            if (const KXX_CODE rc = gdx__CopyWithin(f.parm, &g.parm)) return rc;
        }
    }
    return 0;
}

// Copies an edge curve of the face with only the records of the face's own surface, so that the
// copy does not pull in the neighbouring faces' surfaces. Answers 0 when it made the copy.
int gdx__CopyFaceEdgeCurve(MDA_PTR source, MDA_PTR* copy) {
    int type = 0, form = 0;
    if (mda_ReadTypeForm(source, &type, &form) != 0 || ddf_MakeTF(type, form) != GDX_EDGE_CURVE_TF)
        return 1;
    GdxLock lock;
    if (lock.lock(0, source) != 0) return 1;
    void* memory = nullptr;
    if (mda_MallocEntity2(0, gdx__CopyModel, GDX_EDGE_CURVE_TF, &memory) != 0) return 1;
    auto* ec = static_cast<gdx_edge_curve*>(memory);
    KXX_CODE rc = mda_Malloc(0, ec, sizeof(gdx_edge_curve_face), &ec->faces);
    if (rc == 0) rc = gdx__FillFaceEdgeCurve(lock.as<gdx_edge_curve>(), ec);
    const KXX_CODE released = lock.release();
    if (rc == 0) rc = released;
    if (rc == 0) rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, ec, copy);
    if (rc != 0) {
        gdx_FreeEntity(0, ec);
        return 1;
    }
    return 0;
}

const DDF* gdx__ModelDictionary(int model) {
    MDA_MODEL_INFO info{};
    return mda_GetModelInfo(model, &info) == 0 ? info.ddf : nullptr;
}

// Offered every referenced entity before the store copies it; 0 when the answer is the
// replacement. References into a model of another dictionary (the native entities of
// attributes) are kept as they are: the target cannot hold such entities. The face rule keeps
// only the face's own records in its edge curves, and copies the face's surface itself wherever
// it is met, so that those records share the face's copy of it.
int gdx__CopyFilter(MDA_PTR child, MDA_PTR* replacement) {
    if (gdx__ModelDictionary(mda_PtrModel(child)) != gdx__CopyDictionary) {
        *replacement = child;
        return 0;
    }
    if (!gdx__FaceRule) return 1;
    if (child == gdx__FaceCopySurf) return gdx__FaceSurfaceCopy(replacement) == 0 ? 0 : 1;
    return gdx__CopyFaceEdgeCurve(child, replacement);
}
KXX_CODE CopyEntityBody(int options, int model, MDA_PTR source, MDA_PTR* copy) {
    *copy = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, source)) return rc;
    gdx__CopyModel = model;
    gdx__CopyDictionary = gdx__ModelDictionary(model);
    gdx__FaceRule = options == 0 && lock.tf() == GDX_FACE_TF;
    gdx__FaceCopySurf = gdx__FaceRule ? lock.as<gdx_face>()->surf : 0;
    gdx__FaceSurfCopy = 0;
    void* duplicate = nullptr;
    const KXX_CODE copied = mda_CopyEntity2(0, model, gdx__CopyFilter, lock.get(), &duplicate);
    KXX_CODE rc = lock.close(copied);
    if (rc == 0) rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, duplicate, copy);
    if (rc != 0 && copied == 0) gdx_FreeEntity(0, duplicate);
    return rc;
}
}  // namespace

KXX_CODE gdx_CopyEntity(int options, int model, MDA_PTR source, MDA_PTR* copy) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return CopyEntityBody(options, model, source, copy); });
}
