#include "kxelib/gdx/gdx_int.h"

// The weighted control points lie contiguous from the first row.
KXX_CODE gdx__TransformNurbSurf(int /*options*/, MDA_PTR ptr, const double* matrix) {
    return gdx__TransformInPlace<gdx_nurb_surf>(
        ptr, "gdx__TransformNurbSurf", [matrix](gdx_nurb_surf* surf) {
            if (surf->ctrl_pts == nullptr) return;
            double* first = surf->ctrl_pts[0];
            gdx_ApplyMatrix4D(0, surf->num_of_u_ctrl_pts * surf->num_of_v_ctrl_pts, matrix,
                              surf->rational, first, first);
        });
}
