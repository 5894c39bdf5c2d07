/*
 * Dispatches on the surface's type and form. Planes, cylinders, cones, spheres and tori get
 * constant levels, while swept, ruled, NURBS and spline surfaces go to routines that receive the
 * same tolerance and outputs. A null handle, an unreadable type and an unlisted kind all fall
 * through to the same error, with the outputs untouched.
 */
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_surfcont.h"

KXX_CODE gdx_GetSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                               int* v_cont) {
    int type = 0, form = 0;
    if (surface != 0 && mda_ReadTypeForm(surface, &type, &form) == 0) {
        const MDA_TF tf = ddf_MakeTF(type, form);
        const auto fixed = [&](int u, int v) {
            *u_cont = u, *v_cont = v;
            return KXX_CODE{0};
        };
        if (tf == GDX_PLANE_TF) return fixed(1, 1);
        if (tf == GDX_CYLINDER_TF || tf == GDX_CONE_TF) return fixed(2, 1);
        if (tf == GDX_SPHERE_TF || tf == GDX_TORUS_TF) return fixed(2, 2);
        if (tf == GDX_REV_SURF_TF) return gdx_GetRevSurfContinuity(options, surface, tol, u_cont, v_cont);
        if (tf == GDX_EXT_SURF_TF) return gdx_GetExtSurfContinuity(options, surface, tol, u_cont, v_cont);
        if (tf == GDX_RULED_SURF_TF)
            return gdx__GetRuledSurfContinuity(options, surface, tol, u_cont, v_cont);
        if (tf == GDX_NURB_SURF_TF)
            return gdx_GetNurbSurfContinuity(options, surface, tol, u_cont, v_cont);
        if (tf == GDX_SPLINE_SURF_TF)
            return gdx_GetParmSplSurfContinuity(options, surface, tol, u_cont, v_cont);
    }
    return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);
}
