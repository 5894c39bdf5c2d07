/*
 * Tessellates a curve in a temporary approximation workspace and turns the points into a degree-1
 * curve over the same parameter range. The workspace is set up, read and freed within the call, on
 * failure too. The record is sized for the full point count and trimmed once near-duplicates are
 * dropped.
 */
#include <cmath>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_curvetools_int.h"

// A degree-1 curve through the points of a tessellation of the curve to the chord tolerance, each
// point's parameter its knot; a point at the parameter of the one before is dropped.
KXX_CODE gdx__LinApxCurveWithNurbCurve(int /*options*/, int model, const gdx_nurb_curve* curve,
                                       double tol, gdx_nurb_curve** out) {
    *out = nullptr;
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    if (const KXX_CODE rc = gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, &info)) return rc;
    KXX_CODE rc = gdx_SetLinearApproxAttrProc(0);
    if (rc == 0) rc = gdx_SetLinearApproxMethod(GDX_APPROX_CHORD);
    if (rc == 0) rc = gdx_SetLinearApproxTol(tol);
    if (rc == 0) rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (rc == 0) rc = gdx__ApproxNurbCurve(0, curve);
    gdx_nurb_curve* c = nullptr;
    const int N = rc == 0 ? gdx__ApproxData->num_of_pnts : 0;
    if (rc == 0 && N < 2) rc = mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (rc == 0) rc = gdx__NewNurbCurve(model, 1, N, &c);
    if (rc != 0) {
        gdx__FreeApprox();
        return rc;
    }
    const GDX_APPROX* ws = gdx__ApproxData;
    const double a = curve->bounds[0], b = curve->bounds[1];
    const double ktol = gdx_Tol(KNOT_TOL);
    int kept = 0;
    for (int j = 0; j < N; ++j) {
        // Workspace parameters are fractions of the curve's range: 0.25 on bounds 2 to 6 gives 3.
        const double t = a + (b - a) * ws->parm(j)[0];
        // knots[kept] is the parameter of the last point kept, because point i has knot i + 1.
        if (j > 0 && std::fabs(t - c->knots[kept]) <= ktol) continue;
        double* P = c->ctrl_pts + 4 * kept;
        for (int d = 0; d < 3; ++d) P[d] = ws->points[3 * j + d];
        P[3] = 1.0;
        if (j == 0) c->knots[0] = t;
        // The first point writes its parameter twice and the last knot is doubled after the loop,
        // so 0, 0.5, 1 gives 0, 0, 0.5, 1, 1.
        c->knots[++kept] = t;
    }
    // The points are copied by now; ws must not be read after this.
    gdx__FreeApprox();
    c->knots[kept + 1] = c->knots[kept];
    c->num_of_ctrl_pts = kept;
    c->num_of_knots = kept + 2;
    c->bounds[0] = c->knots[0], c->bounds[1] = c->knots[kept + 1];
    c->degree = 1, c->order = 2, c->type = 0, c->rational = 0, c->periodic = 0;
    mda_SetOrigDbptr(0, c, curve->hdr.orig_db_ptr);
    rc = gdx_SetNurbCurvePlanarFlag(0, c, gdx_Tol(COPLANAR_TOL));
    if (rc == 0) rc = gdx_SetNurbCurveClosedFlag(0, c, tol);
    if (rc != 0) {
        gdx__Discard(c);
        return rc;
    }
    *out = c;
    return 0;
}
