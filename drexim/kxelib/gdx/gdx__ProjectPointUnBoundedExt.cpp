/*
 * Projects a point onto an extrusion without end through a temporary finite copy, which is turned
 * so that the extrusion runs along z, lengthened to suit its generating curve and handed to
 * gdx__ProjectPointSurfaceGrid. The final point is evaluated on the original surface, which stays
 * unchanged. Once the copy is an entity, errors travel in rc so that unlocking and deleting still
 * take place.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surfproj_int.h"

// No grid covers an extrusion without end: P is slid along the extrusion into a bounded copy
// that stands in the extrusion's own frame, projected there, and slid back.
KXX_CODE gdx__ProjectPointUnBoundedExt(int options, int model, const void* surface,
                                       gdx_rect_mesh** grid, const double* P, int limit,
                                       double* point, double* u_out, double* v_out) {
    void* memory = nullptr;
    if (const KXX_CODE rc =
            mda_CopyEntity2(0, model, nullptr, const_cast<void*>(surface), &memory))
        return rc;
    MDA_PTR copy = 0;
    if (const KXX_CODE rc = mda_CreateEntity(2, memory, &copy)) {
        mda_FreeEntity(0, memory);
        return rc;
    }
    KXX_CODE rc = 0;
    bool locked = false;
    double b[4], d[kGdxOrder1Doubles], M[12];
    double e[3], t[3], n[3];
    rc = gdx_GetSurfPBounds(0, copy, b);
    if (rc == 0) rc = gdx_EvalSurfaceDerivs(0, copy, b[0], 0.0, 1, d);
    if (rc == 0) {
        mth_UnitizeVector(3, gdx_SurfDeriv(d, 0, 1), e);
        const double* Su = gdx_SurfDeriv(d, 1, 0);
        const double along = mth_DotVector(3, Su, e);
        // Taking away the part of Su along e makes n, t and e a right-handed perpendicular frame,
        // even where the curve runs askew to the extrusion. If nothing is left of Su, there is no
        // normal and the surface is degenerate.
        for (int k = 0; k < 3; ++k) t[k] = Su[k] - along * e[k];
        mth_CrossVector(t, e, n);
        if (mth_UnitizeVector(3, n, n) != 0)
            rc = mpm__SetError(0, GDX_DEGEN_SURFACE, MPM_ERROR);
    }
    if (rc == 0) {
        mth_UnitizeVector(3, t, t);
        const double* rows[3] = {n, t, e};
        for (int r = 0; r < 3; ++r) {
            std::copy_n(rows[r], 3, M + 4 * r);
            // The last column moves the surface point at b[0] and v = 0 to the origin.
            M[4 * r + 3] = -mth_DotVector(3, rows[r], d);
        }
        rc = gdx_TransformSurface(0, copy, M);
    }
    void* entity = nullptr;
    if (rc == 0) rc = mda_LockEntity(0, copy, &entity);
    locked = rc == 0;
    double height = 0.0, z0 = 0.0, L = 1.0, local[3];
    if (rc == 0) {
        auto* ext = static_cast<gdx_ext_surf*>(entity);
        double box[6];
        rc = gdx_GetApproxCurveExtents(3, ext->gen_curve, gdx_Tol(MODEL_SPACE_PNT_TOL), 3, 0, box);
        if (rc == 0) {
            const double zmin = box[2], zmax = box[5];
            L = ext->extrude_vec[2];
            // With the curve between z = 0 and 3 and L = 2, v_parm is 4 and the copy rises 8 from
            // each curve point. The height is 4, which lies above the highest start, 3, and below
            // the lowest end, 8.
            ext->v_parm = 1.0 + 2.0 * (zmax - zmin) / L;
            // A height from which every point of the generating curve lies inside the copy.
            height = L / 2 + zmax - zmin;
            mth_TransformPoint(0, P, M, local);
            z0 = local[2];
            local[2] = height;
        }
    }
    double cu = 0.0, cv = 0.0, S[3];
    if (rc == 0) {
        // A mesh left in grid belongs to the copy in its own frame. Frame and height depend on the
        // surface and not on P, so it can serve further points.
        rc = gdx__ProjectPointSurfaceGrid(options & ~GDX_EVAL_NORMALISED, model, entity, grid,
                                          local, 0.0, 0.0, limit, S, &cu, &cv);
        if (rc == GDX_NOCONVERGE) rc = 0;
    }
    if (rc == 0) {
        const double u = gdx__FromNormalised(cu, b[0], b[1]);
        // Undoes the slide: with L = 2, height 4 and z0 = 10, v grows by 3.
        const double v = cv + (z0 - height) / L;
        rc = gdx__EvalSurfaceDerivs(0, surface, u, v, 1, d);
        if (rc == 0) {
            std::copy_n(d, 3, point);
            // The v of a direction without end has no normalised form: it stays natural.
            *u_out = (options & GDX_EVAL_NORMALISED) ? cu : u;
            *v_out = v;
        }
    }
    if (locked && gdx__Unlock(MDA_UNLOCK_MODIFIED, copy) != 0 && rc == 0)
        rc = gdx__CleanupError("gdx__ProjectPointUnBoundedExt", __LINE__);
    if (gdx_DeleteEntity(0, copy) != 0 && rc == 0)
        rc = gdx__CleanupError("gdx__ProjectPointUnBoundedExt", __LINE__);
    return rc;
}
