/*
 * Converts a bounded surface of any supported kind to a NURBS surface. The bounds are checked
 * first, then the surface is locked and CsnByKind picks the worker for its kind. A rectangular
 * trimmed surface is instead cut to a temporary piece, which goes through the public function
 * again. The result is held in a local until its origin is set and the lock released, so the
 * caller's output is written only on full success.
 */
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
constexpr const char* kCsnName = "gdx_ConvertSurfaceToNurbSurf";

// The worker of the locked surface's kind.
KXX_CODE CsnByKind(int options, const GdxLock& lock, int model, double tol, int u_degree,
                   int v_degree, int passes, GDX_OUT* out) {
    // The caller deals with rectangular trimmed surfaces before this point, so that kind has no
    // case here.
    switch (lock.tf()) {
        case GDX_CYLINDER_TF: {
            const auto* s = lock.as<gdx_cylinder>();
            double top[3], p[3];
            // The far end of the axis: center (0,0,0), axis_vec (0,0,1) and top_parm 5 give top
            // (0,0,5).
            for (int k = 0; k < 3; ++k) top[k] = s->center[k] + s->top_parm * s->axis_vec[k];
            if (const KXX_CODE rc = gdx_EvalCylinderPnt(GDX_EVAL_NORMALISED, s, 0.0, 0.0, p))
                return rc;
            // The radius is measured as the distance from the center to the surface point at
            // parameters 0, 0.
            return gdx__CylinderToNurbSurf(options, model, s->ref_vec,
                                           mth_GetDistance(3, s->center, p), s->center, top, out);
        }
        case GDX_CONE_TF: {
            const auto* s = lock.as<gdx_cone>();
            double top[3], p0[3], p1[3];
            for (int k = 0; k < 3; ++k) top[k] = s->center[k] + s->top_parm * s->axis_vec[k];
            // A cone needs a radius at each end: p0 at second parameter 0 is measured from center,
            // p1 at 1 from top. With normalised parameters, 1 stands for the top whatever top_parm
            // is.
            KXX_CODE rc = gdx_EvalConePnt(GDX_EVAL_NORMALISED, s, 0.0, 0.0, p0);
            if (rc == 0) rc = gdx_EvalConePnt(GDX_EVAL_NORMALISED, s, 0.0, 1.0, p1);
            if (rc != 0) return rc;
            return gdx__ConeToNurbSurf(options, model, s->ref_vec,
                                       mth_GetDistance(3, s->center, p0),
                                       mth_GetDistance(3, top, p1), s->center, top, out);
        }
        case GDX_SPHERE_TF: {
            const auto* s = lock.as<gdx_sphere>();
            return gdx__SphereToNurbSurf(options, model, s->center, s->axis_vec, s->ref_vec,
                                         s->radius, out);
        }
        case GDX_TORUS_TF: {
            const auto* s = lock.as<gdx_torus>();
            return gdx__TorusToNurbSurf(options, s->center, s->axis_vec, s->ref_vec, s->maj_radius,
                                        s->min_radius, model, out);
        }
        case GDX_NURB_SURF_TF:
            return gdx__ApproxNurbSurfWithNurb(options, model, lock.as<gdx_nurb_surf>(), tol,
                                               passes, u_degree, v_degree, out);
        case GDX_SPLINE_SURF_TF:
            return gdx__ParmSplToNurbSurf(options, model, lock.as<gdx_spline_surf>(), tol, out);
        case GDX_RULED_SURF_TF:
            return gdx__ConvertRuledSurfToNurbSurf(options, lock.as<gdx_ruled_surf>(), model, tol,
                                                   passes, out);
        case GDX_REV_SURF_TF:
            return gdx__ConvertRevSurfToNurbSurf(options, lock.as<gdx_rev_surf>(), model, tol,
                                                 passes, out);
        case GDX_EXT_SURF_TF:
            return gdx__ConvertExtSurfToNurbSurf(options, lock.as<gdx_ext_surf>(), model, tol,
                                                 passes, out);
        case GDX_PLANE_TF:
            return gdx__ConvertPlaneToNurbSurf(options, lock.as<gdx_plane>(), model, out);
        case GDX_OFFSET_SURF_TF:
            return gdx__ConvertOffsetSurfToNurbSrf(options, lock.as<gdx_offset_surf>(), model, tol,
                                                   u_degree, v_degree, passes, out);
        default:
            return mpm__IssueError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
}
KXX_CODE ConvertSurfaceToNurbSurfBody(int options, MDA_PTR surface, int model, double tol,
                                      int u_degree, int v_degree, int passes, GDX_OUT* out) {
    double b[4];
    // An unbounded surface is refused before any lock is taken or anything is built.
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    // The library marks a direction without end by the largest double.
    for (const double e : b)
        if (!(std::fabs(e) < kGdxUnbounded))
            return mpm__IssueError(0, GDX_SURFNOTBOUND, MPM_ERROR,
                                   "Only bound (limited) surfaces can be converted to NURBS");
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    // Collects the result, so that out stays untouched on every error path.
    GDX_OUT made{};
    KXX_CODE rc = 0;
    if (lock.tf() == GDX_RECT_TRIM_SURF_TF) {
        MDA_PTR piece = 0;
        int reparametrised = 0;
        // The cut is given ten times the tolerance of the conversion: 0.001 becomes 0.01.
        rc = gdx_ConvertRTSToSurface(0, surface, model, 10.0 * tol, &reparametrised, &piece);
        // The piece is converted by the same rules as a surface passed in by a caller, its own
        // bounds check included.
        if (rc == 0)
            rc = gdx_ConvertSurfaceToNurbSurf(options, piece, model, tol, u_degree, v_degree,
                                              passes, &made);
        // The piece is only an intermediate and goes whether or not the conversion worked. The
        // handle is tested rather than rc, so a piece left by a failed cut is deleted as well.
        if (piece != 0 && gdx_DeleteEntity(0, piece) != 0) {
            // The nested call fills made only when it succeeds, so there is something to discard
            // only when rc is 0.
            if (rc == 0) gdx__DiscardResult(options, made);
            const KXX_CODE cleanup = gdx__CleanupError(kCsnName, __LINE__);
            return lock.close(cleanup);
        }
    } else {
        rc = CsnByKind(options, lock, model, tol, u_degree, v_degree, passes, &made);
    }
    if (rc == 0) {
        // The origin is read from the surface passed in, so a trimmed surface's result refers to
        // that surface's origin and not to the temporary piece. It must be read before the lock is
        // released, as it lies in the locked record.
        const MDA_PTR orig = static_cast<const MDA_ENTITY_HEADER*>(lock.get())->orig_db_ptr;
        rc = gdx__SetResultOrig(options, &made, orig, false);
        if (rc != 0) gdx__DiscardResult(options, made);
    }
    const KXX_CODE cleanup = lock.release();
    // A failed release outranks the conversion's code, and a finished result is discarded, since
    // the caller gets an error and no handle to it.
    if (cleanup != 0) {
        if (rc == 0) gdx__DiscardResult(options, made);
        return cleanup;
    }
    if (rc == 0) *out = made;
    return rc;
}
}  // namespace

KXX_CODE gdx_ConvertSurfaceToNurbSurf(int options, MDA_PTR surface, int model, double tol,
                                      int u_degree, int v_degree, int passes, GDX_OUT* out) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ConvertSurfaceToNurbSurfBody(options, surface, model, tol, u_degree, v_degree,
                                            passes, out);
    });
}
