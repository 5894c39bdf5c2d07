/*
 * Counts the segments of a surface in each direction according to its kind. Analytic surfaces have
 * fixed counts, spline surfaces store theirs, and NURBS surfaces count the distinct knots inside
 * their bounds. Swept and ruled surfaces lock their curves and ask them, while offset and trimmed
 * surfaces recurse into the base surface under its lock. The caller passes the surface's data
 * rather than a handle and must keep it valid throughout.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// Spans of a NURBS direction inside its bounds: one more than the distinct knots strictly inside.
KXX_CODE gdx__SpansInside(const double* knots, int count, double lo, double hi, int* segs) {
    int n = 0;
    double* values = nullptr;
    int* mults = nullptr;
    if (const KXX_CODE rc = gdx_GetKnotInfo(0, count, knots, &n, &values, &mults)) return rc;
    // Index 0 is never counted as an inside knot. For distinct knots 0, 1, 2, 3 and bounds 0 to 3,
    // i stops at 1 and j at 2, giving 2 - 1 + 2 = 3 spans. Bounds 1 to 2 give i = 2 and j = 1,
    // hence one span.
    int i = 1;
    while (i < n && !(values[i] > lo)) ++i;
    int j = n - 1;
    while (j >= i && !(values[j] < hi)) --j;
    // After a successful gdx_GetKnotInfo both arrays belong to this function.
    std::free(values);
    std::free(mults);
    *segs = j - i + 2 < 1 ? 1 : j - i + 2;
    return 0;
}

// The segments of a curve by handle, under its own lock.
KXX_CODE gdx__CurveSegs(MDA_PTR curve, int* segs, GdxWhere where = GdxWhere::current()) {
    return gdx__WithLock(curve, [&](const GdxLock& lock) {
        return gdx_GetCurveNumSegs(0, lock.get(), segs);
    }, where);
}
}  // namespace

KXX_CODE gdx_GetSurfaceNumSegs(int /*options*/, const void* surface, int* u_segs, int* v_segs) {
    *u_segs = *v_segs = 0;
    switch (gdx__EntityTF(surface)) {
        case GDX_PLANE_TF:
            *u_segs = *v_segs = 1;
            return 0;
        case GDX_CYLINDER_TF:
        case GDX_CONE_TF:
            *u_segs = 4, *v_segs = 1;
            return 0;
        case GDX_SPHERE_TF:
        case GDX_TORUS_TF:
            *u_segs = *v_segs = 4;
            return 0;
        case GDX_SPLINE_SURF_TF: {
            const auto* s = static_cast<const gdx_spline_surf*>(surface);
            *u_segs = s->nusegs, *v_segs = s->nvsegs;
            return 0;
        }
        case GDX_NURB_SURF_TF: {
            const auto* s = static_cast<const gdx_nurb_surf*>(surface);
            if (const KXX_CODE rc = gdx__SpansInside(s->u_knots, s->num_of_u_knots, s->u_bounds[0],
                                                     s->u_bounds[1], u_segs))
                return rc;
            return gdx__SpansInside(s->v_knots, s->num_of_v_knots, s->v_bounds[0], s->v_bounds[1],
                                    v_segs);
        }
        case GDX_REV_SURF_TF: {
            const auto* s = static_cast<const gdx_rev_surf*>(surface);
            // Each started quarter turn counts as one segment, with the tolerance absorbing
            // rounding: a half turn fails the first test, passes the second and gets 2.
            const double sweep = s->end_angle - s->start_angle, tol = gdx_Tol(ANGLE_TOL);
            *v_segs = sweep < kGdxHalfPi + tol ? 1 : sweep < kGdxPi + tol ? 2
                      : sweep < 1.5 * kGdxPi + tol                        ? 3
                                                                          : 4;
            // The generating curve runs along u and the sweep along v.
            return gdx__CurveSegs(s->gen_curve, u_segs);
        }
        case GDX_EXT_SURF_TF:
            *v_segs = 1;
            return gdx__CurveSegs(static_cast<const gdx_ext_surf*>(surface)->gen_curve, u_segs);
        case GDX_RULED_SURF_TF: {
            const auto* s = static_cast<const gdx_ruled_surf*>(surface);
            // The two curves may be split differently; the larger count stands for the surface.
            int a = 0, b = 0;
            if (const KXX_CODE rc = gdx__CurveSegs(s->first_curve, &a)) return rc;
            if (const KXX_CODE rc = gdx__CurveSegs(s->second_curve, &b)) return rc;
            *u_segs = a > b ? a : b, *v_segs = 1;
            return 0;
        }
        case GDX_OFFSET_SURF_TF:
        case GDX_RECT_TRIM_SURF_TF: {
            const MDA_PTR base = gdx__EntityTF(surface) == GDX_OFFSET_SURF_TF
                                     ? static_cast<const gdx_offset_surf*>(surface)->surface
                                     : static_cast<const gdx_rect_trim_surf*>(surface)->surface;
            // The base may itself be offset or trimmed, in which case the call recurses again with
            // one more lock held.
            return gdx__WithLock(base, [&](const GdxLock& lock) {
                return gdx_GetSurfaceNumSegs(0, lock.get(), u_segs, v_segs);
            });
        }
        // Both counts are still zero here.
        default:
            return mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
}
