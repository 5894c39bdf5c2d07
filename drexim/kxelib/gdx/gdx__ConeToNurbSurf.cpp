/*
 * Builds a surface between two circles as a rational NURBS, quadratic with 9 points around u and
 * linear with 2 along v. A cone is this sweep with form code 3.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// Two full circles about unit(top - centre), joined by lines; the form code says which kind.
KXX_CODE gdx__CircleSweepToNurbSurf(int options, int model, char form, const double* ref,
                                    double r_base, double r_top, const double* centre,
                                    const double* top, GDX_OUT* out) {
    gdx_nurb_surf* s = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbSurf(model, 2, 1, 9, 2, &s)) return rc;
    s->type = form, s->rational = 1;
    s->u_closed = 1, s->u_periodic = 0, s->v_closed = 0, s->v_periodic = 0;
    // Twelve knots: 9 points plus degree 2 plus 1.
    std::copy_n(kGdxCircleKnots, 12, s->u_knots);
    s->u_bounds[0] = 0.0, s->u_bounds[1] = 1.0;
    gdx__LinearDirection(s->v_knots, s->v_bounds);
    double axis[3];
    // The axis comes from the two centres, so they must be distinct.
    mth_MakeVector(3, centre, top, axis);
    mth_UnitizeVector(3, axis, axis);
    // Both rows use the same axis and ref, so points with equal u index correspond and v runs from
    // base to top.
    gdx__CtrlPtsOfFullNurbCircle(centre, axis, ref, r_base, s->ctrl_pts[0]);
    gdx__CtrlPtsOfFullNurbCircle(top, axis, ref, r_top, s->ctrl_pts[1]);
    return gdx__DeliverSurf(options, 0, s, out);
}

KXX_CODE gdx__ConeToNurbSurf(int options, int model, const double* ref, double r_base, double r_top,
                             const double* centre, const double* top, GDX_OUT* out) {
    return gdx__CircleSweepToNurbSurf(options, model, 3, ref, r_base, r_top, centre, top, out);
}
