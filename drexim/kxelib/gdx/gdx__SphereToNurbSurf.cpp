#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// Full circles swept along a half-circle meridian from the pole against the axis to the pole
// along it: each row is a circle, scaled by the meridian's weight.
KXX_CODE gdx__SphereToNurbSurf(int options, int model, const double* centre, const double* axis,
                               const double* ref, double r, GDX_OUT* out) {
    gdx_nurb_surf* s = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbSurf(model, 2, 2, 9, 5, &s)) return rc;
    s->type = 4, s->rational = 1;
    s->u_closed = 1, s->u_periodic = 0, s->v_closed = 0, s->v_periodic = 0;
    std::copy_n(kGdxCircleKnots, 12, s->u_knots);
    static constexpr double kHalf[8] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    std::copy_n(kHalf, 8, s->v_knots);
    s->u_bounds[0] = s->v_bounds[0] = 0.0, s->u_bounds[1] = s->v_bounds[1] = 1.0;
    const double w = std::sqrt(2.0) / 2.0;
    static constexpr double kLevel[5] = {-1, -1, 0, 1, 1};
    static constexpr bool kRing[5] = {false, true, true, true, false};
    for (int j = 0; j < 5; ++j) {
        double c[3];
        for (int k = 0; k < 3; ++k) c[k] = centre[k] + kLevel[j] * r * axis[k];
        gdx__CtrlPtsOfFullNurbCircle(c, axis, ref, kRing[j] ? r : 0.0, s->ctrl_pts[j]);
        if (j % 2 == 1)
            for (int k = 0; k < 36; ++k) s->ctrl_pts[j][k] *= w;
    }
    return gdx__DeliverSurf(options, 0, s, out);
}
