#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_surface_int.h"

// The arc's frame: x from c towards p1, z the normal of the turn from p1 towards pm, rows
// (x_i, y_i, z_i, c_i); angle 0 lies at p1.
KXX_CODE gdx__ArcFromTowards(MDA_PTR orig, const double* p1, const double* c, const double* pm,
                             double radius, double sweep, int model, MDA_PTR* arc) {
    double axes[9];
    mth_GetPlanePntMatrix(p1, c, pm, axes);  // columns -x, -y, z
    double m[12];
    for (int i = 0; i < 3; ++i) {
        m[4 * i + 0] = -axes[3 * i + 0];
        m[4 * i + 1] = -axes[3 * i + 1];
        m[4 * i + 2] = axes[3 * i + 2];
        m[4 * i + 3] = c[i];
    }
    const double origin[2] = {0.0, 0.0};
    return gcr_Arc(0, orig, origin, 0.0, radius, 0.0, sweep, m, model, arc);
}
