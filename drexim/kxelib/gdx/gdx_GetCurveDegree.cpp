/*
 * Gives the degree of a curve, 2 for conics and arcs and 1 for polylines from the type alone;
 * other kinds are locked and handed to gdx__GetCurveDegree.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetCurveDegree(int options, MDA_PTR curve, int* degree) {
    int type = 0, form = 0;
    if (const KXX_CODE rc = mda_ReadTypeForm(curve, &type, &form)) return rc;
    const MDA_TF tf = ddf_MakeTF(type, form);
    // These kinds answer without their fields.
    if (tf == GDX_CONIC_TF || tf == GDX_ARC_TF) {
        *degree = 2;
        return 0;
    }
    if (tf == GDX_POLYLINE_TF) {
        *degree = 1;
        return 0;
    }
    return gdx__WithLock(curve, [&](const GdxLock& lock) {
        return gdx__GetCurveDegree(options, lock.get(), degree);
    });
}
