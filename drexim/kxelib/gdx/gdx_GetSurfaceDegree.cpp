#include "kxelib/gdx/gdx_kernel_int.h"

// Degrees of a surface by its kind (the analytic kinds answer from their form).
KXX_CODE gdx_GetSurfaceDegree(int /*options*/, MDA_PTR surface, int* u_degree, int* v_degree) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) -> KXX_CODE {
        switch (lock.tf()) {
            case GDX_NURB_SURF_TF:
                *u_degree = lock.as<gdx_nurb_surf>()->u_degree;
                *v_degree = lock.as<gdx_nurb_surf>()->v_degree;
                return 0;
            case GDX_SPLINE_SURF_TF:
                *u_degree = lock.as<gdx_spline_surf>()->u_degree;
                *v_degree = lock.as<gdx_spline_surf>()->v_degree;
                return 0;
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
            default:
                return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);
        }
    });
}
