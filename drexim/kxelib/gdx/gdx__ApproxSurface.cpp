/*
 * Dispatches a surface on its type flag to the routine that approximates that kind, with all of
 * them working through the shared gdx__ApproxData, which must exist before the call. Rectangular
 * trimmed surfaces and faces are first converted to a temporary entity, which is locked and sent
 * through the same dispatch again, so the entry point is re-entered once or more before a kind's
 * own routine runs.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_offsurf_int.h"
#include "kxelib/gdx/gdx_surface.h"

namespace {
// A rectangular trimmed surface: its part of the base as a surface of its own, dispatched and
// deleted again.
KXX_CODE gdx__ApproxRectTrimSurf(int options, const gdx_rect_trim_surf* rts) {
    const MDA_PTR self = rts->hdr.db_ptr;
    int reparametrised = 0;
    MDA_PTR made = 0;
    // The conversion is given ten times the model-space point tolerance. On failure the function
    // returns here, before the dispatch and the deletion.
    if (const KXX_CODE rc = gdx_ConvertRTSToSurface(0, self, mda_PtrModel(self),
                                                    gdx_Tol(MODEL_SPACE_PNT_TOL) * 10.0,
                                                    &reparametrised, &made))
        return rc;
    KXX_CODE rc = 0;
    {
        // The inner block ends the lock's life before the entity it holds is deleted below.
        GdxLock lock;
        rc = lock.lock(0, made);
        if (rc == 0) rc = lock.close(gdx__ApproxSurface(options, lock.get()));
    }
    // Deletion is tried even when locking or the dispatch failed, so the temporary does not stay
    // in the model; if it fails, the cleanup error replaces the earlier rc.
    if (gdx_DeleteEntity(0, made) != 0)
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "gdx__ApproxSurface", 111);
    return rc;
}

// A curve-bounded surface, with a warning where its bounds lie off the surface by more than the
// point tolerance.
KXX_CODE gdx__ApproxCBSChecked(int options, const gdx_curve_bounded_surf* cbs) {
    double deviation = 0.0;
    const KXX_CODE rc = gdx__ApproxCBS(options, cbs, &deviation);
    const gdx_approx_data* ws = gdx__ApproxData;
    // The deviation counts only after a successful run. The warning's own return value is dropped,
    // so the caller still gets 0.
    if (rc == 0 && deviation > gdx_Tol(MODEL_SPACE_PNT_TOL) && ws != nullptr &&
        ws->settings != nullptr && ws->settings->warnings != 0)
        mpm__SetError(0, GDX_CURVENOTONSURF, MPM_WARNING, deviation);
    return rc;
}

// A face: the curve-bounded surface of the face in its sense, dispatched and deleted again.
KXX_CODE gdx__ApproxFace(int options, const gdx_face* face) {
    MDA_PTR made = 0;
    if (const KXX_CODE rc = gdx_FaceToCBS(0, face->hdr.db_ptr, face->surf_sense, &made)) return rc;
    KXX_CODE rc = 0;
    {
        GdxLock lock;
        rc = lock.lock(0, made);
        if (rc == 0) rc = lock.close(gdx__ApproxSurface(options, lock.get()));
    }
    // A conversion can succeed and leave made at 0, in which case there is nothing to delete.
    if (made != 0 && gdx_DeleteEntity(0, made) != 0)
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "gdx__ApproxSurface", 111);
    return rc;
}
}  // namespace

KXX_CODE gdx__ApproxSurface(int options, void* surface) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    // A named local, so it lives until the chosen routine has returned; a nested dispatch makes
    // its own.
    const GdxApproxPointTol lowered(ws->tolerance);
    // The casts below are unchecked and rest wholly on this flag: each case must name the struct
    // that its flag stands for.
    switch (gdx__EntityTF(surface)) {
        case GDX_NURB_SURF_TF:
            return gdx__ApproxNurbSurf(options, static_cast<const gdx_nurb_surf*>(surface));
        case GDX_RECT_TRIM_SURF_TF:
            return gdx__ApproxRectTrimSurf(options, static_cast<const gdx_rect_trim_surf*>(surface));
        case GDX_PLANE_TF:
            return gdx__ApproxPlane(options, static_cast<const gdx_plane*>(surface));
        case GDX_SPHERE_TF:
            return gdx__ApproxSphere(options, static_cast<const gdx_sphere*>(surface));
        case GDX_RULED_SURF_TF:
            return gdx__ApproxRuledSurf(options, static_cast<const gdx_ruled_surf*>(surface));
        case GDX_REV_SURF_TF:
            return gdx__ApproxRevSurf(options, static_cast<const gdx_rev_surf*>(surface));
        case GDX_SPLINE_SURF_TF:
            return gdx__ApproxParmSplSurf(options, static_cast<const gdx_spline_surf*>(surface));
        case GDX_TORUS_TF:
            return gdx__ApproxTorus(options, static_cast<const gdx_torus*>(surface));
        case GDX_EXT_SURF_TF:
            return gdx__ApproxExtSurf(options, static_cast<const gdx_ext_surf*>(surface));
        case GDX_CYLINDER_TF:
            return gdx__ApproxCylinder(options, static_cast<const gdx_cylinder*>(surface));
        case GDX_CONE_TF:
            return gdx__ApproxCone(options, static_cast<const gdx_cone*>(surface));
        case GDX_OFFSET_SURF_TF:
            return gdx__ApproxOffsetSurf(options, static_cast<const gdx_offset_surf*>(surface));
        case GDX_CURVE_BOUNDED_SURF_TF:
            return gdx__ApproxCBSChecked(options, static_cast<const gdx_curve_bounded_surf*>(surface));
        case GDX_FACE_TF:
            return gdx__ApproxFace(options, static_cast<const gdx_face*>(surface));
        default:
            return mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
}
