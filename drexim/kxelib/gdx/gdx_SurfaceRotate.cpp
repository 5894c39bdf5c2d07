#include "kxelib/gdx/gdx_surffit_int.h"

// Turns a surface in place by angle about the line through axis_pnt along axis_vec.
KXX_CODE gdx_SurfaceRotate(int /*options*/, const double* axis_pnt, const double* axis_vec,
                           double angle, MDA_PTR surface) {
    double m[12];
    if (const KXX_CODE rc = mth_MatrixRotateAboutAxis(0, axis_pnt, axis_vec, angle, m)) return rc;
    return gdx_TransformSurface(0, surface, m);
}
