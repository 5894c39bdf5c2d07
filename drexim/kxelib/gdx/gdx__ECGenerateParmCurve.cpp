/*
 * Gives one face of an edge curve its missing parameter curve by converting the model curve to the
 * surface's parameter space. The conversion may yield several pieces, which are joined into one
 * composite, attached to the face, turned to the requested sense and then moved across the seam
 * where needed. Two kinds of conversion failure get one retry each, and status tells which route
 * succeeded. The edge curve stays locked throughout, and one call makes at most one parameter
 * curve.
 */
#include <cstdlib>
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_parmspace.h"

namespace {
struct GdxParmGenArgs {
    double tol;
    int max_iter, degree;
};

// The pieces of one conversion, entered in the store; the array is freed with the record.
struct GdxParmPieces {
    GDX_OUT* out = nullptr;
    int count = 0;
    // Frees the array alone; the entities it names stay in the store and need gdx_DeleteEntity if
    // they are not used.
    ~GdxParmPieces() { std::free(out); }
    void reset() {
        std::free(out);
        out = nullptr;
        count = 0;
    }
};

KXX_CODE gdx__ConvertModelCurve(int options, int model, MDA_PTR surface, MDA_PTR curve,
                                const GdxParmGenArgs& a, GdxParmPieces* pieces) {
    // A retry uses the same record, so the array of the failed attempt is freed before its pointer
    // is overwritten.
    pieces->reset();
    double dev = 0.0;
    return gdx_ModelCurveToParmSpace(options, model, surface, curve, a.tol, a.max_iter, a.degree,
                                     &pieces->out, &pieces->count, &dev);
}

// The conversion of the curve turned round: pieces that run from the curve's end to its start.
KXX_CODE gdx__ConvertReversedModelCurve(int options, int model, MDA_PTR surface, MDA_PTR curve,
                                        const GdxParmGenArgs& a, GdxParmPieces* pieces) {
    // The turning is done on a temporary copy, so the edge's own model curve keeps its direction.
    // The copy is deleted whether or not the conversion worked, and the conversion's error takes
    // precedence over the deletion's.
    MDA_PTR copy = 0;
    if (const KXX_CODE rc = gdx_CopyEntity(0, model, curve, &copy)) return rc;
    KXX_CODE rc = gdx_ReverseCurve(0, copy);
    if (rc == 0) rc = gdx__ConvertModelCurve(options, model, surface, copy, a, pieces);
    const KXX_CODE del = gdx_DeleteEntity(0, copy);
    return rc != 0 ? rc : del;
}

// One piece is the parameter curve; several are joined in one composite curve that carries the
// model curve as its original. When the joining fails, the pieces and a composite left of it go.
KXX_CODE gdx__JoinParmPieces(int model, MDA_PTR mod_curve, const GdxParmPieces& pieces,
                             MDA_PTR* parm) {
    if (pieces.count == 1) {
        *parm = pieces.out[0].db_ptr;
        return 0;
    }
    std::vector<MDA_PTR> curves(pieces.count);
    for (int i = 0; i < pieces.count; ++i) curves[i] = pieces.out[i].db_ptr;
    const double tols[4] = {gdx_Tol(PARM_SPACE_PNT_TOL), gdx_Tol(TANGENT_TOL),
                            gdx_Tol(CURVATURE_TOL), gdx_Tol(DERIVATIVE_TOL)};
    const KXX_CODE rc = gcr_CompCurve2(0, mod_curve, tols, pieces.count, curves.data(), nullptr,
                                       nullptr, model, parm);
    if (rc != 0) {
        if (*parm != 0) gdx_DeleteEntity(0, *parm);
        // Deleting the composite may already have taken some pieces with it, hence the check
        // before each one is deleted.
        for (const MDA_PTR c : curves)
            if (!mda_IsDeleted(c)) gdx_DeleteEntity(0, c);
        *parm = 0;
    }
    return rc;
}

// Each piece of the parameter curve (the members of a composite one) moved across the seam where
// the loop needs it.
KXX_CODE gdx__CorrectParmPieces(MDA_PTR parm, MDA_PTR surface, int seam_sense) {
    std::vector<MDA_PTR> members;
    int type = 0, form = 0;
    if (const KXX_CODE rc = mda_ReadTypeForm(parm, &type, &form)) return rc;
    // A composite is corrected member by member, since its pieces can lie on different sides of
    // the seam; a simple curve is treated as a list of one.
    if (ddf_MakeTF(type, form) == GDX_COMP_CURVE_TF) {
        if (const KXX_CODE rc = gdx__ReadEntityArray<gdx_comp_curve>(
                parm, GDX_COMP_CURVE_TF,
                [](const gdx_comp_curve& c) { return std::pair{c.curves, c.num_of_curves}; },
                &members))
            return rc;
    } else {
        members.push_back(parm);
    }
    for (const MDA_PTR m : members) {
        int moved = 0;
        if (const KXX_CODE rc = gdx__ParmCurveCorrectSeam(0, m, surface, seam_sense, &moved))
            return rc;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx__ECGenerateParmCurve(int options, MDA_PTR surface, int sense, int seam_sense,
                                  double tol, int max_iter, int degree, MDA_PTR edge_curve,
                                  int* generated, int* status) {
    *generated = 0;
    *status = 0;
    const GdxParmGenArgs args{tol, max_iter, degree};
    // Of the caller's options only GDX_PARM_PLANE_BY_DEGREE reaches the conversion; the rest are
    // dropped here.
    const int convert = (options & GDX_PARM_PLANE_BY_DEGREE) != 0
                            ? GDX_CONVERT_ENTER | GDX_PARM_PLANE_BY_DEGREE
                            : GDX_CONVERT_ENTER;
    const int model = mda_PtrModel(edge_curve);
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, edge_curve, GDX_EDGE_CURVE_TF)) return rc;
    auto* ec = lock.as<gdx_edge_curve>();
    const int num_faces = ec->faces != nullptr ? ec->num_faces : 0;
    bool found = false;
    MDA_PTR made = 0;
    // The loop ends at the first curve made. On a seam edge both faces name the same surface: if
    // the first already has its curve, status becomes 1 and the second is tried, so a later
    // success replaces that 1 with 2, 3 or 4.
    for (int k = 0; k < num_faces && made == 0; ++k) {
        gdx_edge_curve_face& face = ec->faces[k];
        if (face.surf != surface) continue;
        found = true;
        if (face.parm != 0) {
            *status = 1;
            continue;
        }
        if (ec->mod_curve == 0)
            return lock.close(
                mpm__SetError(0, GDX_EC_NEED_MODEL_TO_GEN_PARM, MPM_ERROR, edge_curve), 0,
                __LINE__);
        GdxParmPieces pieces;
        KXX_CODE rc = gdx__ConvertModelCurve(convert, model, surface, ec->mod_curve, args, &pieces);
        bool turned = false;
        if (rc == 0) {
            *status = 2;
        } else if (rc == GDX_NOCONVERGE) {
            // Failing to converge at the first attempt is recorded as an error, yet the call
            // returns 0; callers must look at generated to learn that there is no curve. After a
            // retry the same code is returned as a failure.
            mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
            return lock.close(0, 0, __LINE__);
        } else if (rc == GDX_TOO_MANY_SEAM_JUMPS || rc == GDX_NOCONVERGE_FIT) {
            // Status 4 stands for the curve converted from its other end after too many seam
            // jumps, 3 for a degree-one conversion after a failed fit. The value is picked before
            // rc is overwritten by the retry, and stored once the retry has succeeded.
            const int retry_status = rc == GDX_TOO_MANY_SEAM_JUMPS ? 4 : 3;
            if (rc == GDX_TOO_MANY_SEAM_JUMPS) {
                rc = gdx__ConvertReversedModelCurve(convert, model, surface, ec->mod_curve, args,
                                                    &pieces);
                turned = true;
            } else {
                rc = gdx__ConvertModelCurve(GDX_CONVERT_ENTER | GDX_PARM_DEGREE_ONE, model,
                                            surface, ec->mod_curve, args, &pieces);
            }
            if (rc == GDX_NOCONVERGE) mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
            if (rc != 0) return lock.close(rc, 0, __LINE__);
            *status = retry_status;
        } else {
            return lock.close(rc, 0, __LINE__);
        }
        if ((rc = gdx__JoinParmPieces(model, ec->mod_curve, pieces, &made)) != 0) {
            *status = 0;
            return lock.close(rc, 0, __LINE__);
        }
        // Pieces of the curve turned round run from its end: the whole is turned back, so that
        // the pieces also come in the curve's order. A curve that cannot be attached goes.
        if ((turned && (rc = gdx_ReverseCurve(0, made)) != 0) ||
            (rc = mda_AddPtr(edge_curve, made, &face.parm)) != 0) {
            gdx_DeleteEntity(0, made);
            *status = 0;
            return lock.close(rc, 0, __LINE__);
        }
        *generated = 1;
    }
    KXX_CODE rc = 0;
    if (made != 0) {
        // By now the curve runs the way of the model curve, even after a turned conversion, so a
        // zero sense needs exactly one reversal. The seam correction follows, on the curve in its
        // final direction.
        if (sense == 0) rc = gdx_ReverseCurve(0, made);
        if (rc == 0) rc = gdx__CorrectParmPieces(made, surface, seam_sense);
    }
    bool modified = made != 0;
    // The flag is cleared even when no curve was made, for instance when the face already had one;
    // that alone marks the edge curve as modified.
    if (rc == 0 && (options & GDX_CLEAR_MOD_PREF) != 0 && ec->mod_pref_flag != 0) {
        ec->mod_pref_flag = 0;
        modified = true;
    }
    if (rc == 0 && !found)
        rc = mpm__SetError(0, GDX_EC_SURF_NOT_FOUND_GEN_PARM, MPM_ERROR, surface, edge_curve);
    return lock.close(rc, modified ? MDA_UNLOCK_MODIFIED : 0, __LINE__);
}
