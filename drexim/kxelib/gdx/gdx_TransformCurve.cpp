/*
 * Applies a 3x4 matrix in place to a curve, or to the curves and vertices below an edge, edge
 * curve or loop. The public routine locks the entity and switches on its type. Kinds that carry
 * geometry change their own data, while composite, offset and trimmed curves also call back into
 * the routine for the curves they refer to. Work stops at the first failure, and what was already
 * moved stays moved.
 */
#include <cmath>

#include "kxelib/gdx/gdx_int.h"

namespace {
constexpr const char* kGdxTransformCurve = "gdx_TransformCurve";

// The placement of an arc or conic: M composed after its own matrix; an identity result is
// dropped, a missing matrix becomes a private copy of M.
KXX_CODE gdx__ComposeOwnMatrix(void* entity, double** field, const double* matrix) {
    if (*field != nullptr) {
        // The product is written over the old matrix, so the new movement acts after the existing
        // placement.
        gdx_ConcatMatrix(0, matrix, *field, *field);
        // Moving an arc by +5 and later by -5 brings back the identity, and the matrix is freed; a
        // null field stands for no placement.
        if (gdx_SameMatrix(0, *field, gdx__IdentityMatrix)) {
            const KXX_CODE rc = mda_Free(0, entity, *field);
            *field = nullptr;
            return rc;
        }
        return 0;
    }
    // The block is allocated against the entity, just as the identity case above frees it.
    if (const KXX_CODE rc = mda_Malloc(0, entity, 12 * sizeof(double), field)) return rc;
    for (int k = 0; k < 12; ++k) (*field)[k] = matrix[k];
    return 0;
}

void gdx__TransformNurbCurveData(gdx_nurb_curve* c, const double* matrix) {
    gdx_ApplyMatrix4D(0, c->num_of_ctrl_pts, matrix, c->rational, c->ctrl_pts, c->ctrl_pts);
    // The flag is worked out anew from the moved points, since a movement can both leave the xy
    // plane and enter it. Lifting a flat curve to z = 5 clears it, while planar stays set and only
    // the normal turns.
    c->xy_planar = 1;
    for (int i = 0; i < c->num_of_ctrl_pts && c->xy_planar; ++i)
        if (std::fabs(c->ctrl_pts[4 * i + 2]) > gdx_Tol(ZERO_TOL)) c->xy_planar = 0;
    if (c->planar) gdx__TransformUnitVector(matrix, c->plane_normal);
}

void gdx__TransformPolylineData(gdx_polyline* p, const double* matrix) {
    gdx_ApplyMatrix3D(0, p->num_of_pnts, matrix, p->points, p->points);
    // Must run before xy_planar is reset below, because the old flag says whether there is a
    // normal to turn.
    if (p->planar || p->xy_planar) gdx__TransformUnitVector(matrix, p->plane_normal);
    p->xy_planar = 1;
    for (int i = 0; i < p->num_of_pnts && p->xy_planar; ++i)
        if (std::fabs(p->points[3 * i + 2]) > gdx_Tol(ZERO_TOL)) p->xy_planar = 0;
}

KXX_CODE gdx__TransformCompCurveData(gdx_comp_curve* c, const double* matrix) {
    // Members are moved one by one through the public routine, so they may be of any kind it
    // accepts.
    for (int i = 0; i < c->num_of_curves; ++i)
        if (const KXX_CODE rc = gdx_TransformCurve(0, c->curves[i], matrix)) return rc;
    if (c->planar || c->xy_planar) {
        gdx__TransformUnitVector(matrix, c->plane_normal);
        const double tol = gdx_Tol(ZERO_TOL);
        const double* n = c->plane_normal;
        // The normal must point along +z: (0, 0, -1) gives 1 - (-1) = 2 and clears the flag.
        c->xy_planar =
            std::fabs(n[0]) <= tol && std::fabs(n[1]) <= tol && std::fabs(1.0 - n[2]) <= tol;
    }
    return 0;
}

// A base curve that other parents share is copied; the trim curve takes the moved copy and the
// other parents keep the original.
KXX_CODE gdx__TransformTrimBase(MDA_PTR trim_ptr, gdx_trim_curve* trim, const double* matrix) {
    const MDA_PTR base = trim->curve;
    std::int32_t parents = 0;
    if (const KXX_CODE rc = mda_GetParentCount(0, base, &parents)) return rc;
    // With this trim curve as the only parent, the base can be moved directly.
    if (parents < 2) return gdx_TransformCurve(0, base, matrix);
    void* memory = nullptr;
    // Locked just for copying; the base is not changed and is unlocked without a modified mark.
    if (const KXX_CODE rc = mda_LockEntity(0, base, &memory)) return rc;
    void* duplicate = nullptr;
    MDA_PTR copy = 0;
    KXX_CODE rc = mda_CopyEntity2(0, mda_PtrModel(base), nullptr, memory, &duplicate);
    if (rc == 0) {
        rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, duplicate, &copy);
        // A duplicate that never became an entity has no handle, so its memory is freed here.
        if (rc != 0) gdx_FreeEntity(0, duplicate);
    }
    if (rc == 0) rc = gdx_TransformCurve(0, copy, matrix);
    // The trim curve is switched over only once the copy has been moved, so until then it still
    // refers to the original base.
    if (rc == 0) rc = mda_ModifyPtr(trim_ptr, copy, &trim->curve);
    if (gdx__Unlock(0, base) != 0) return gdx__CleanupError(kGdxTransformCurve, __LINE__);
    return rc;
}

// A zero pointer is an absent part and counts as success, so callers need not test for it.
KXX_CODE gdx__TransformNonNull(MDA_PTR ptr, const double* matrix, bool vertex) {
    if (ptr == 0) return 0;
    return vertex ? gdx_TransformVertex(0, ptr, matrix) : gdx_TransformCurve(0, ptr, matrix);
}
}  // namespace

KXX_CODE gdx_TransformCurve(int /*options*/, MDA_PTR ptr, const double* matrix) {
    void* entity = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, ptr, &entity)) return rc;
    KXX_CODE rc = 0;
    // Stays true for the kinds that hold geometry, even after an error, because part of their data
    // may already have changed.
    bool changed = true;
    switch (gdx_TFType(gdx__EntityTF(entity))) {
        case 0: {
            auto* conic = static_cast<gdx_conic*>(entity);
            rc = gdx__ComposeOwnMatrix(conic, &conic->matrix, matrix);
            break;
        }
        case 2: {
            auto* arc = static_cast<gdx_arc*>(entity);
            rc = gdx__ComposeOwnMatrix(arc, &arc->matrix, matrix);
            break;
        }
        case 1:
            gdx__TransformNurbCurveData(static_cast<gdx_nurb_curve*>(entity), matrix);
            break;
        case 3:
            rc = gdx__TransformParmSplCurve(0, static_cast<gdx_spline_curve*>(entity), matrix);
            break;
        case 4:
            gdx__TransformPolylineData(static_cast<gdx_polyline*>(entity), matrix);
            break;
        case 5:
            rc = gdx__TransformCompCurveData(static_cast<gdx_comp_curve*>(entity), matrix);
            break;
        case 6: {
            auto* off = static_cast<gdx_offset_curve*>(entity);
            rc = gdx_TransformCurve(0, off->curve, matrix);
            // The normal is turned only once the base curve has moved; the offset distance is not
            // touched.
            if (rc == 0) gdx__TransformUnitVector(matrix, off->plane_normal);
            break;
        }
        case 7:
            rc = gdx__TransformTrimBase(ptr, static_cast<gdx_trim_curve*>(entity), matrix);
            break;
        case 41: {
            const auto* edge = static_cast<const gdx_edge*>(entity);
            // An edge just refers to its curve and vertices. These are changed under their own
            // locks, so the edge itself is released as unchanged.
            changed = false;
            rc = gdx__TransformNonNull(edge->edge_curve, matrix, false);
            if (rc == 0) rc = gdx__TransformNonNull(edge->start_vertex, matrix, true);
            if (rc == 0) rc = gdx__TransformNonNull(edge->end_vertex, matrix, true);
            break;
        }
        case 42: {
            const auto* ec = static_cast<const gdx_edge_curve*>(entity);
            changed = false;
            rc = gdx__TransformNonNull(ec->mod_curve, matrix, false);
            if (rc == 0) rc = gdx__TransformNonNull(ec->approx_curv, matrix, false);
            break;
        }
        case 43: {
            const auto* cec = static_cast<const gdx_comp_edge_curve*>(entity);
            changed = false;
            // The condition on rc ends the loop at the first curve that fails.
            for (int i = 0; i < cec->num_of_edge_curves && rc == 0; ++i)
                rc = gdx__TransformNonNull(cec->surf_curves[i].edge_curve, matrix, false);
            break;
        }
        case 44: {
            const auto* loop = static_cast<const gdx_loop*>(entity);
            changed = false;
            // Each edge comes back into this routine as type 41, which moves its curve and its
            // vertices.
            for (int i = 0; i < loop->num_of_edges && rc == 0; ++i)
                rc = gdx__TransformNonNull(loop->edges[i].edge, matrix, false);
            break;
        }
        default:
            // Nothing was touched, so an entity that is not a curve is released unmodified with
            // the error.
            changed = false;
            rc = mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
            break;
    }
    return gdx__Release(ptr, changed, rc, kGdxTransformCurve, __LINE__);
}
