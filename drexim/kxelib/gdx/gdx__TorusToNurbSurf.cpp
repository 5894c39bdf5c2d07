#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// The revolution of the tube circle (starting on the outer equator, rising along the axis first)
// a full turn about the reversed axis, written directly: point (i, j) is the tube circle's point
// i carried round to section j of the turn, its weight the product of both circles' weights.
KXX_CODE gdx__TorusToNurbSurf(int options, const double* centre, const double* axis,
                              const double* ref, double major, double minor, int model,
                              GDX_OUT* out) {
    gdx_nurb_surf* s = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbSurf(model, 2, 2, 9, 9, &s)) return rc;
    s->type = 5, s->rational = 1;
    s->u_closed = s->v_closed = 1, s->u_periodic = s->v_periodic = 0;
    std::copy_n(kGdxCircleKnots, 12, s->u_knots);
    std::copy_n(kGdxCircleKnots, 12, s->v_knots);
    s->u_bounds[0] = s->v_bounds[0] = 0.0, s->u_bounds[1] = s->v_bounds[1] = 1.0;
    double Y[3], Z[3];
    mth_UnitizeVector(3, axis, Z);
    mth_CrossVector(Z, ref, Y);
    mth_UnitizeVector(3, Y, Y);
    static constexpr double kCos[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1};
    static constexpr double kSin[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    const double h = std::sqrt(2.0) / 2.0;
    for (int j = 0; j < 9; ++j) {
        // About the reversed axis the turn runs from the reference direction away from Y.
        double D[3];
        for (int k = 0; k < 3; ++k) D[k] = kCos[j] * ref[k] - kSin[j] * Y[k];
        const double wj = j % 2 == 1 ? h : 1.0;
        for (int i = 0; i < 9; ++i) {
            const double w = wj * (i % 2 == 1 ? h : 1.0);
            const double rho = major + minor * kCos[i], z = minor * kSin[i];
            double* P = s->ctrl_pts[j] + 4 * i;
            for (int k = 0; k < 3; ++k) P[k] = w * (centre[k] + rho * D[k] + z * Z[k]);
            P[3] = w;
        }
    }
    return gdx__DeliverSurf(options, 0, s, out);
}
