#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__GetSurfPoles(int /*options*/, const void* surface, int* flags) {
    *flags = 0;
    switch (gdx__EntityTF(surface)) {
        case GDX_NURB_SURF_TF: {
            int a[4];
            gdx__FlagPolesOfNurbSurf(0, static_cast<const gdx_nurb_surf*>(surface), a);
            for (int i = 0; i < 4; ++i)
                if (a[i]) *flags |= 1 << i;
            return 0;
        }
        case GDX_SPHERE_TF:
            *flags = 5;
            return 0;
        case GDX_PLANE_TF:
        case GDX_CYLINDER_TF:
        case GDX_TORUS_TF:
            return 0;
        case GDX_CONE_TF:
            if (static_cast<const gdx_cone*>(surface)->top_parm < 0.0) return 0;
            break;
        case GDX_EXT_SURF_TF:
            if (static_cast<const gdx_ext_surf*>(surface)->v_parm < 0.0) return 0;
            break;
        default:
            break;
    }
    double b[4];
    if (const KXX_CODE rc = gdx__GetSurfPBounds(0, surface, b)) return rc;
    // The corners in walking order; edge e runs from corner e to corner e + 1.
    const double corner[5][2] = {{b[0], b[2]}, {b[1], b[2]}, {b[1], b[3]}, {b[0], b[3]}, {b[0], b[2]}};
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    for (int e = 0; e < 4; ++e) {
        double start[3], mid[3], end[3];
        const double* c0 = corner[e];
        const double* c1 = corner[e + 1];
        if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, surface, c0[0], c0[1], start)) return rc;
        if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, surface, (c0[0] + c1[0]) / 2,
                                                    (c0[1] + c1[1]) / 2, mid))
            return rc;
        if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, surface, c1[0], c1[1], end)) return rc;
        if (mth_GetDistance(3, start, mid) <= tol && mth_GetDistance(3, start, end) <= tol)
            *flags |= 1 << e;
    }
    return 0;
}
