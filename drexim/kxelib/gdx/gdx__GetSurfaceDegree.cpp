#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__GetSurfaceDegree(int /*options*/, const void* surface, int* u_degree, int* v_degree) {
    switch (gdx__EntityTF(surface)) {
        case GDX_NURB_SURF_TF:
            *u_degree = static_cast<const gdx_nurb_surf*>(surface)->u_degree;
            *v_degree = static_cast<const gdx_nurb_surf*>(surface)->v_degree;
            return 0;
        case GDX_SPLINE_SURF_TF:
            *u_degree = static_cast<const gdx_spline_surf*>(surface)->u_degree;
            *v_degree = static_cast<const gdx_spline_surf*>(surface)->v_degree;
            return 0;
        case GDX_RULED_SURF_TF: {
            const auto* s = static_cast<const gdx_ruled_surf*>(surface);
            *v_degree = 1;
            int first = 0, second = 0;
            if (const KXX_CODE rc = gdx_GetCurveDegree(0, s->first_curve, &first)) return rc;
            if (const KXX_CODE rc = gdx_GetCurveDegree(0, s->second_curve, &second)) return rc;
            *u_degree = second > first ? second : first;
            return 0;
        }
        case GDX_REV_SURF_TF:
        case GDX_EXT_SURF_TF: {
            const bool rev = gdx__EntityTF(surface) == GDX_REV_SURF_TF;
            const MDA_PTR gen = rev ? static_cast<const gdx_rev_surf*>(surface)->gen_curve
                                    : static_cast<const gdx_ext_surf*>(surface)->gen_curve;
            if (const KXX_CODE rc = gdx_GetCurveDegree(0, gen, u_degree)) return rc;
            *v_degree = rev ? 2 : 1;
            return 0;
        }
        case GDX_PLANE_TF:
            *u_degree = *v_degree = 1;
            return 0;
        case GDX_CYLINDER_TF:
        case GDX_CONE_TF:
            *u_degree = 2, *v_degree = 1;
            return 0;
        case GDX_SPHERE_TF:
        case GDX_TORUS_TF:
            *u_degree = *v_degree = 2;
            return 0;
        case GDX_OFFSET_SURF_TF:
            return gdx_GetSurfaceDegree(0, static_cast<const gdx_offset_surf*>(surface)->surface,
                                        u_degree, v_degree);
        case GDX_RECT_TRIM_SURF_TF:
            return gdx_GetSurfaceDegree(0, static_cast<const gdx_rect_trim_surf*>(surface)->surface,
                                        u_degree, v_degree);
        default:
            return mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
}
