/*
 * Makes a reversed copy and leaves the source surface as it is. With neither direction requested
 * it succeeds with *result 0.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_SurfaceToReverseSurface(int options, MDA_PTR surface, MDA_PTR* result) {
    *result = 0;
    if (!(options & (GDX_REVERSE_U | GDX_REVERSE_V))) return 0;
    int type = 0, form = 0;
    if (const KXX_CODE rc = mda_ReadTypeForm(surface, &type, &form)) return rc;
    const MDA_TF tf = ddf_MakeTF(type, form);
    // gdx_ReverseSurface refuses these four kinds, so their copy is made as a surface of
    // revolution.
    const bool analytic =
        tf == GDX_CYLINDER_TF || tf == GDX_CONE_TF || tf == GDX_SPHERE_TF || tf == GDX_TORUS_TF;
    MDA_PTR copy = 0;
    if (const KXX_CODE rc = analytic ? gdx_AnalyticToRevSurf(0, surface, &copy)
                                     : gdx_CopyEntity(0, mda_PtrModel(surface), surface, &copy))
        return rc;
    // The copy is deleted on failure, and *result is still 0.
    if (const KXX_CODE rc = gdx_ReverseSurface(options, copy)) {
        gdx_DeleteEntity(0, copy);
        return rc;
    }
    *result = copy;
    return 0;
}
