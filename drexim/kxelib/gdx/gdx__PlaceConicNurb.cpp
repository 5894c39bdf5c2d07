/*
 * Applies one matrix in place to the control points and, as a direction, to the normal.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

void gdx__PlaceConicNurb(gdx_nurb_curve* c, const double* matrix) {
    gdx_ApplyMatrix4D(0, c->num_of_ctrl_pts, matrix, c->rational, c->ctrl_pts, c->ctrl_pts);
    gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, matrix, c->plane_normal, c->plane_normal);
}
