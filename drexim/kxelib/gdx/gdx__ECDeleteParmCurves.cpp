#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_int.h"

namespace {
// A model curve shrunk to a point (a pole, an apex) cannot give its parameter curve back: one
// that is not a point itself is kept.
KXX_CODE gdx__KeepsParmOfDegenEdge(const gdx_edge_curve* ec, bool* keep) {
    *keep = false;
    int degenerate = 0;
    if (const KXX_CODE rc =
            gdx_CheckCurveDegenerate(0, ec->mod_curve, gdx_Tol(MODEL_SPACE_PNT_TOL), &degenerate))
        return rc;
    if (!degenerate) return 0;
    const int num_faces = ec->faces != nullptr ? ec->num_faces : 0;
    for (int k = 0; k < num_faces && !*keep; ++k) {
        if (ec->faces[k].parm == 0) continue;
        int point = 0;
        if (const KXX_CODE rc = gdx_CheckCurveDegenerate(0, ec->faces[k].parm,
                                                         gdx_Tol(PARM_SPACE_PNT_TOL), &point))
            return rc;
        *keep = point == 0;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx__ECDeleteParmCurves(int options, MDA_PTR surf, MDA_PTR edge_curve) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, edge_curve, GDX_EDGE_CURVE_TF)) return rc;
    auto* ec = lock.as<gdx_edge_curve>();
    const int num_faces = ec->faces != nullptr ? ec->num_faces : 0;
    if ((options & GDX_KEEP_PARM_OF_DEGEN_EDGE) && ec->mod_curve != 0) {
        bool keep = false;
        if (const KXX_CODE rc = gdx__KeepsParmOfDegenEdge(ec, &keep)) return lock.close(rc, 0, __LINE__);
        if (keep) return lock.close(0, 0, __LINE__);
    }
    bool found = false, deleted = false;
    KXX_CODE rc = 0;
    for (int k = 0; rc == 0 && k < num_faces; ++k) {
        gdx_edge_curve_face& face = ec->faces[k];
        if (surf != 0 && face.surf != surf) continue;
        found = true;
        if (face.parm == 0) continue;
        const MDA_PTR parm = face.parm;
        if ((rc = mda_DeletePtr(edge_curve, parm)) != 0) break;
        face.parm = 0;
        deleted = true;
        // A curve the face's own edge curve still holds is left to it.
        rc = gdx_DeleteEntity(0, parm);
    }
    // Only the model curve is left to give the edge its shape.
    if (deleted) ec->mod_pref_flag = 1;
    if (rc == 0 && !found)
        rc = mpm__SetError(0, GDX_EC_SURF_NOT_FOUND_DEL_PARM, MPM_ERROR, surf, edge_curve);
    return lock.close(rc, deleted ? MDA_UNLOCK_MODIFIED : 0, __LINE__);
}
