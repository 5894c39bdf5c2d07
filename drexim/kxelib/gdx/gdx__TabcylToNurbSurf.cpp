/*
 * Turns a curve and a vector into a NURBS surface that is straight in one direction. The sweep
 * takes the curve's knots, bounds, closure and degree for u or v as the options ask, fills in the
 * linear direction, and hands the surface to gdx__DeliverSurf.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// The curve and its copy moved by vec, as two control lines of a degree-1 direction; every point
// moves by the vector whatever its weight.
KXX_CODE gdx__SweepNurbCurve(int options, int model, const double* vec, const gdx_nurb_curve* curve,
                             MDA_PTR orig, GDX_OUT* out) {
    const bool in_v = (options & GDX_TABCYL_CURVE_IN_V) != 0;
    const int n = curve->num_of_ctrl_pts, p = curve->degree;
    // Checked before the surface is made, so a refusal has nothing to release. A cubic with 4
    // points needs 8 knots.
    if (n < 1 || p < 0 || p > GDX_MAX_DEG || curve->num_of_knots != n + p + 1)
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    gdx_nurb_surf* s = nullptr;
    if (const KXX_CODE rc = in_v ? gdx__NewNurbSurf(model, 1, p, 2, n, &s)
                                 : gdx__NewNurbSurf(model, p, 1, n, 2, &s))
        return rc;
    s->type = 7, s->rational = curve->rational ? 1 : 0;
    double* gk = in_v ? s->v_knots : s->u_knots;
    std::copy_n(curve->knots, curve->num_of_knots, gk);
    double* gb = in_v ? s->v_bounds : s->u_bounds;
    gb[0] = curve->bounds[0], gb[1] = curve->bounds[1];
    gdx__LinearDirection(in_v ? s->u_knots : s->v_knots, in_v ? s->u_bounds : s->v_bounds);
    (in_v ? s->v_closed : s->u_closed) = curve->closed;
    (in_v ? s->v_periodic : s->u_periodic) = curve->periodic;
    (in_v ? s->u_closed : s->v_closed) = 0;
    (in_v ? s->u_periodic : s->v_periodic) = 0;
    for (int i = 0; i < n; ++i) {
        const double* P = curve->ctrl_pts + 4 * i;
        // With the curve in v, row i holds point i and its moved copy side by side; otherwise row
        // 0 is the curve and row 1 the copy.
        double* a = in_v ? s->ctrl_pts[i] : s->ctrl_pts[0] + 4 * i;
        double* b = in_v ? s->ctrl_pts[i] + 4 : s->ctrl_pts[1] + 4 * i;
        std::copy_n(P, 4, a);
        // Stored points are multiplied by their weight: with weight 2 and a move of 3, x grows by
        // 6, and 6 / 2 = 3.
        for (int k = 0; k < 3; ++k) b[k] = P[k] + P[3] * vec[k];
        b[3] = P[3];
    }
    return gdx__DeliverSurf(options, orig, s, out);
}

KXX_CODE gdx__TabcylToNurbSurf(int options, int model, const double* vec,
                               const gdx_nurb_curve* curve, GDX_OUT* out) {
    return gdx__SweepNurbCurve(options, model, vec, curve, curve->hdr.orig_db_ptr, out);
}
