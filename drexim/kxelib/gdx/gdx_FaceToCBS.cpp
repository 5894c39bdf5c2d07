#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_surface.h"

namespace {
struct gdx__FaceRead {
    MDA_PTR surf = 0, orig = 0;
    char surf_sense = 1, first_is_outer = 1;
    std::vector<gdx_loop_use> loops;
};

KXX_CODE gdx__ReadFace(MDA_PTR face, gdx__FaceRead* out) {
    if (const KXX_CODE rc = mda_ReadOrigDbptr(0, face, &out->orig)) return rc;
    return gdx__ReadEntityArray<gdx_face>(
        face, GDX_FACE_TF,
        [out](const gdx_face& f) {
            out->surf = f.surf;
            out->surf_sense = f.surf_sense;
            out->first_is_outer = f.first_is_outer;
            return std::pair{f.loops, f.num_of_loops};
        },
        &out->loops);
}

// Gives the edge curves of a composite edge curve copies of their parameter curves, so that
// turning the boundary round leaves the face's own curves as they are.
KXX_CODE gdx__CECOwnParmCurves(MDA_PTR cec) {
    std::vector<gdx_surf_curve_use> uses;
    if (const KXX_CODE rc = gdx__ReadCECUses(cec, &uses)) return rc;
    for (const gdx_surf_curve_use& use : uses) {
        std::vector<MDA_PTR> parms;
        {
            GdxLock lock;
            if (const KXX_CODE rc = lock.lock(0, use.edge_curve)) return rc;
            const auto* ec = lock.as<const gdx_edge_curve>();
            const int n = ec->faces != nullptr ? ec->num_faces : 0;
            for (int k = 0; k < n; ++k)
                if (ec->faces[k].parm != 0) parms.push_back(ec->faces[k].parm);
            if (const KXX_CODE rc = lock.release(0, __LINE__)) return rc;
        }
        for (const MDA_PTR parm : parms) {
            MDA_PTR copy = 0;
            if (const KXX_CODE rc = gdx_CopyEntity(0, mda_PtrModel(parm), parm, &copy)) return rc;
            if (const KXX_CODE rc = mda_ModifyParents(0, 1, &use.edge_curve, parm, copy)) {
                gdx_DeleteEntity(0, copy);
                return rc;
            }
        }
    }
    return 0;
}

// The bounds of the face, each turned to run as the face is used; the made ones are kept in
// `made` for the caller to delete when it fails.
KXX_CODE gdx__FaceBounds(const gdx__FaceRead& face, int sense, std::vector<MDA_PTR>* made) {
    for (const gdx_loop_use& use : face.loops) {
        MDA_PTR cec = 0;
        if (const KXX_CODE rc = gdx_LoopToCEC(0, face.surf, use.loop, &cec)) return rc;
        made->push_back(cec);
        if (use.sense == sense) continue;
        if (const KXX_CODE rc = gdx__CECOwnParmCurves(cec)) return rc;
        if (const KXX_CODE rc = gdx_CECReverse(0, face.surf, cec)) return rc;
    }
    return 0;
}

// The face's surface turned round under the curve-bounded surface: bounded first, its parameter
// curves dropped, to be made again from the model curves.
KXX_CODE gdx__ReverseCBSSurf(MDA_PTR cbs, MDA_PTR* copy) {
    int status = 0;
    if (const KXX_CODE rc = gdx_CBSBoundSurf(0, cbs, &status)) return rc;
    MDA_PTR reversed = 0;
    if (const KXX_CODE rc = gdx_SurfaceToReverseSurface(GDX_REVERSE_U, *copy, &reversed))
        return rc;
    if (const KXX_CODE rc = gdx_CBSReplaceSurf(0, cbs, *copy, reversed)) {
        gdx_DeleteEntity(0, reversed);
        return rc;
    }
    if (const KXX_CODE rc = gdx_CBSDeleteParmCurves(0, cbs)) return rc;
    const MDA_PTR old = *copy;
    *copy = 0;
    return gdx_DeleteEntity(0, old);
}
KXX_CODE FaceToCBSBody(int /*options*/, MDA_PTR face, int sense, MDA_PTR* cbs) {
    *cbs = 0;
    if (face == 0) return 0;
    gdx__FaceRead f;
    if (const KXX_CODE rc = gdx__ReadFace(face, &f)) return rc;
    const int model = mda_PtrModel(face);
    std::vector<MDA_PTR> made;
    try {
        made.reserve(f.loops.size());
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    KXX_CODE rc = gdx__FaceBounds(f, sense, &made);
    MDA_PTR made_cbs = 0, copy = 0;
    if (rc == 0)
        rc = gcr_CurveBoundedSurf2(0, f.orig, f.surf, 0, f.first_is_outer,
                                   static_cast<int>(made.size()), made.data(), model, &made_cbs);
    if (rc == 0) rc = gdx_CopyEntity(0, model, f.surf, &copy);
    if (rc == 0) rc = gdx_CBSReplaceSurf(0, made_cbs, f.surf, copy);
    if (rc == 0 && f.surf_sense != sense) rc = gdx__ReverseCBSSurf(made_cbs, &copy);
    if (rc == 0) {
        *cbs = made_cbs;
        return 0;
    }
    // Nothing half made is left behind: the curve-bounded surface takes its bounds with it.
    if (made_cbs != 0)
        gdx_DeleteEntity(0, made_cbs);
    else
        for (const MDA_PTR cec : made) gdx_DeleteEntity(0, cec);
    // The copy went with the curve-bounded surface unless it was still the caller's to delete.
    if (copy != 0 && mda_IsValidDbptr(copy) && !mda_IsDeleted(copy)) gdx_DeleteEntity(0, copy);
    return rc;
}
}  // namespace

KXX_CODE gdx_FaceToCBS(int options, MDA_PTR face, int sense, MDA_PTR* cbs) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return FaceToCBSBody(options, face, sense, cbs); });
}
