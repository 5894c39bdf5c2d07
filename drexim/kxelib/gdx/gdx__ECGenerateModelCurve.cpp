/*
 * Carries one face's parameter curve into model space to give an edge curve its model curve, and
 * tracks in parameter space how far the loop has got. The end point that one call leaves in
 * has_prev and prev decides which side of a seam the next call uses, so the calls depend on the
 * loop's order. An existing model curve is kept unless GDX_REGEN_MODEL is set; when it is
 * replaced, the new curve is made first and the old one removed afterwards.
 */
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/mth/mth.h"

namespace {
KXX_CODE gdx__ParmCurvePoint(MDA_PTR parm, double t, double* p) {
    return gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, parm, t, 0, p);
}

// The face whose parameter curve makes the model curve; -1 when a seam edge curve is left for
// later (no curve of its loop met yet).
KXX_CODE gdx__ModelCurveFace(int options, MDA_PTR surface, const gdx_edge_curve* ec,
                             MDA_PTR edge_curve, int has_prev, const double* prev, int* face) {
    *face = 0;
    const int num_faces = ec->faces != nullptr ? ec->num_faces : 0;
    // The surface is compared with the faces only when there are at least two; a lone face is
    // taken whatever surface was passed.
    if (surface != 0 && num_faces > 1) {
        if (ec->faces[0].surf == surface)
            *face = 0;
        else if (ec->faces[1].surf == surface)
            *face = 1;
        else
            return mpm__SetError(0, GDX_EC_SURF_NOT_FOUND_DEL_PARM, MPM_ERROR, surface,
                                 edge_curve);
    }
    if (num_faces == 0 || ec->faces[*face].parm == 0)
        return mpm__SetError(0, GDX_EC_NEED_PARM_TO_GEN_MODEL, MPM_ERROR, edge_curve);
    const bool seam = *face == 0 && num_faces > 1 && ec->faces[0].surf == ec->faces[1].surf;
    if (!seam) return 0;
    if (has_prev == 0) {
        // With -1 the caller returns success without making a curve and leaves has_prev at 0.
        // GDX_CLEAR_MOD_PREF settles for face 0 instead, with no position to compare.
        if ((options & GDX_CLEAR_MOD_PREF) == 0) *face = -1;
        return 0;
    }
    // The side of the seam whose curve starts where the loop has got to.
    if (ec->faces[1].parm == 0) return 0;
    double s0[3], s1[3];
    if (const KXX_CODE rc = gdx__ParmCurvePoint(ec->faces[0].parm, 0.0, s0)) return rc;
    if (const KXX_CODE rc = gdx__ParmCurvePoint(ec->faces[1].parm, 0.0, s1)) return rc;
    // With prev at (1, 0), curve 0 starting at (0, 0) and curve 1 at (1, 0), the squared distances
    // are 1 and 0, so face 1 is taken. A tie keeps face 0.
    if (mth_GetSquaredDistance(3, prev, s0) > mth_GetSquaredDistance(3, prev, s1)) *face = 1;
    return 0;
}
}  // namespace

KXX_CODE gdx__ECGenerateModelCurve(int options, MDA_PTR surface, int sense, double tol,
                                   int max_iter, int degree, int* has_prev, double* prev,
                                   MDA_PTR edge_curve) {
    MDA_PTR old_curve = 0;
    {
        GdxLock lock;
        if (const KXX_CODE rc = gdx__LockKind(lock, edge_curve, GDX_EDGE_CURVE_TF)) return rc;
        old_curve = lock.as<const gdx_edge_curve>()->mod_curve;
        if (const KXX_CODE rc = lock.release(0, __LINE__)) return rc;
    }
    if ((options & GDX_REGEN_MODEL) == 0 && old_curve != 0) {
        // Kept: only the loop's position moves on.
        MDA_PTR parm = 0;
        int index = -1;
        if (const KXX_CODE rc = gdx_ECGetParmCurve(0, surface, sense, edge_curve, &parm, &index))
            return rc;
        *has_prev = parm != 0 ? 1 : 0;
        if (parm != 0) return gdx__ParmCurvePoint(parm, 1.0, prev);
        return 0;
    }
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, edge_curve, GDX_EDGE_CURVE_TF)) return rc;
    auto* ec = lock.as<gdx_edge_curve>();
    int face = 0;
    if (const KXX_CODE rc =
            gdx__ModelCurveFace(options, surface, ec, edge_curve, *has_prev, prev, &face))
        return lock.close(rc, 0, __LINE__);
    if (face < 0) return lock.close(0, 0, __LINE__);
    const MDA_PTR parm = ec->faces[face].parm;
    const int model = mda_PtrModel(edge_curve);
    GDX_OUT out{};
    double dev = 0.0;
    if (const KXX_CODE rc =
            gdx_ParmCurveToModelSpace(options | GDX_CONVERT_ENTER, ec->faces[face].surf, parm, tol,
                                      max_iter, degree, model, &out, &dev))
        return lock.close(rc, 0, __LINE__);
    const MDA_PTR made = out.db_ptr;
    KXX_CODE rc = 0;
    // The original pointer has to be copied while the old curve still exists, since it is deleted
    // below.
    if (old_curve != 0) {
        MDA_PTR orig = 0;
        rc = mda_ReadOrigDbptr(0, old_curve, &orig);
        if (rc == 0) rc = mda_WriteOrigDbptr(0, made, orig);
    }
    // A zero sense makes the model curve run against the parameter curve. The parameter curve is
    // not turned, so prev is still read at its own end, 1.0.
    if (rc == 0 && sense == 0) rc = gdx_ReverseCurve(0, made);
    if (rc != 0) {
        gdx_DeleteEntity(0, made);
        return lock.close(rc, 0, __LINE__);
    }
    if (old_curve != 0) {
        if (rc == 0) rc = mda_DeletePtr(edge_curve, old_curve);
        ec->mod_curve = 0;
        if (rc == 0) rc = gdx_DeleteEntity(0, old_curve);
    }
    if (rc == 0) rc = mda_AddPtr(edge_curve, made, &ec->mod_curve);
    if (rc == 0) {
        *has_prev = 1;
        rc = gdx__ParmCurvePoint(parm, 1.0, prev);
    }
    // Closed as modified even on an error, because the old curve may already be detached by then.
    return lock.close(rc, MDA_UNLOCK_MODIFIED, __LINE__);
}
