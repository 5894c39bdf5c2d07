/*
 * Reports whether a surface runs on without end in u or v, which a negative extent field marks.
 * Only planes, cylinders, cones and extrusions are looked into.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_SurfaceIsInfinite(int /*options*/, MDA_PTR surface, int* u_infinite,
                               int* v_infinite) {
    *u_infinite = *v_infinite = 0;
    int type = 0, form = 0;
    if (const KXX_CODE rc = mda_ReadTypeForm(surface, &type, &form)) return rc;
    const MDA_TF tf = ddf_MakeTF(type, form);
    // Other kinds answer 0 for both directions from the type and form alone, without being locked.
    if (tf != GDX_PLANE_TF && tf != GDX_CYLINDER_TF && tf != GDX_CONE_TF && tf != GDX_EXT_SURF_TF)
        return 0;
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        switch (tf) {
            // Among these kinds only the plane can be endless in u as well. An extent of 0 counts
            // as finite.
            case GDX_PLANE_TF: {
                const auto* s = lock.as<gdx_plane>();
                *u_infinite = s->u_parm < 0.0, *v_infinite = s->v_parm < 0.0;
                break;
            }
            case GDX_CYLINDER_TF:
                *v_infinite = lock.as<gdx_cylinder>()->top_parm < 0.0;
                break;
            case GDX_CONE_TF:
                *v_infinite = lock.as<gdx_cone>()->top_parm < 0.0;
                break;
            // The filter above leaves just the extruded surface for this case.
            default:
                *v_infinite = lock.as<gdx_ext_surf>()->v_parm < 0.0;
                break;
        }
        return KXX_CODE{0};
    });
}
