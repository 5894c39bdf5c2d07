#include <algorithm>

#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/gdx_surface_int.h"

// The tube circle at the reference direction, starting on the outer equator and rising along the
// axis first, revolved a full turn about the reversed axis.
KXX_CODE gdx__TorusToNurbSurf(int options, const double* centre, const double* axis,
                              const double* ref, double major, double minor, int model,
                              GDX_OUT* out) {
    gdx_nurb_curve* circle = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, 2, 9, &circle)) return rc;
    circle->type = GDX_NURB_CIRCLE, circle->rational = 1, circle->closed = 1;
    circle->planar = circle->xy_planar = circle->periodic = 0;
    std::copy_n(kGdxCircleKnots, 12, circle->knots);
    circle->bounds[0] = 0.0, circle->bounds[1] = 1.0;
    double c[3], normal[3];
    for (int k = 0; k < 3; ++k) c[k] = centre[k] + major * ref[k];
    mth_CrossVector(ref, axis, normal);
    mth_UnitizeVector(3, normal, normal);
    gdx__CtrlPtsOfFullNurbCircle(c, normal, ref, minor, circle->ctrl_pts);
    const double down[3] = {-axis[0], -axis[1], -axis[2]};
    GDX_OUT made{};
    const KXX_CODE rc = gdx__RevSurfToNurbSurf(options & ~GDX_CONVERT_ENTER, model, centre, down,
                                               circle, 0.0, kGdxTwoPi, &made);
    mda_FreeEntity(0, circle);
    if (rc != 0) return rc;
    auto* s = static_cast<gdx_nurb_surf*>(made.entity);
    s->type = 5;
    return gdx__DeliverSurf(options, 0, s, out);
}
