#include "kxelib/gdx/gdx_surffit_int.h"

// The Cartesian control point (u index i, v index j): divided by its weight when rational.
void gdx__GetNurbSurfCtrlPoint(const gdx_nurb_surf* s, int i, int j, double* point) {
    const double* c = &s->ctrl_pts[j][4 * i];
    const double w = s->rational ? c[3] : 1.0;
    for (int k = 0; k < 3; ++k) point[k] = c[k] / w;
}
