/*
 * Maps a model-space curve lying on a plane, or on a rectangular trim of one, into that surface's
 * (u, v) plane. The curve is first brought to NURBS form, a result with the same knots is
 * allocated, and then each control point is converted by one of two routes: point projection onto
 * the plane, or a least-squares solve in the surface's scaled axes. Both routes also measure how
 * far the control points lie off the plane, and the largest distance goes out through dev.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/gdx_surfproj_int.h"

// A plane's parametrisation is affine, so the image of a NURBS curve is the curve with the same
// knots and weights over the parameter points of its control points.
KXX_CODE gdx__ModCurOnPlaneToParCur(int options, int model, MDA_PTR curve, MDA_PTR surface,
                                    GDX_OUT* out, double* dev) {
    int type = 0, form = 0;
    if (surface == 0 || mda_ReadTypeForm(surface, &type, &form) != 0) return GDX_NOPLANE;
    const MDA_TF tf = ddf_MakeTF(type, form);
    if (tf != GDX_PLANE_TF && tf != GDX_RECT_TRIM_SURF_TF) return GDX_NOPLANE;
    MDA_PTR plane_ptr = surface;
    if (const KXX_CODE rc = gdx__PlaneOfSurface(surface, tf, &plane_ptr)) return rc;

    GdxNurbForm model_curve;
    if (const KXX_CODE rc = model_curve.Get(curve, model, gdx_Tol(MODEL_SPACE_PNT_TOL), 20))
        return rc;
    const gdx_nurb_curve* c = model_curve.curve();
    const int n = c->num_of_ctrl_pts;

    gdx_nurb_curve* r = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, c->degree, n, &r)) return rc;
    r->closed = c->closed, r->rational = c->rational, r->periodic = c->periodic;
    r->bounds[0] = c->bounds[0], r->bounds[1] = c->bounds[1];
    r->planar = r->xy_planar = 1;
    r->plane_normal[2] = 1.0;
    if (const KXX_CODE rc =
            mda_Realloc(0, r, r->knots, sizeof(double) * c->num_of_knots, &r->knots)) {
        gdx__Discard(r);
        return rc;
    }
    r->num_of_knots = c->num_of_knots;
    std::memcpy(r->knots, c->knots, sizeof(double) * c->num_of_knots);
    // Until gdx__Deliver takes r, a failure must discard it. Where the plane is locked, close(rc)
    // is the argument and so runs before the discard.
    const auto fail = [&](KXX_CODE rc) {
        gdx__Discard(r);
        return rc;
    };

    GdxLock plane_lock;
    if (const KXX_CODE rc = plane_lock.lock(0, plane_ptr)) return fail(rc);
    const auto* plane = plane_lock.as<gdx_plane>();
    double coeffs[4];
    gdx_GetPlaneCoeffs(0, plane, coeffs);
    double deviation = 0.0;

    // An untrimmed plane with a negative u_parm or v_parm takes its parameters from the projection
    // routine; the other cases have a bounds box to scale by.
    if (tf == GDX_PLANE_TF && (plane->u_parm < 0.0 || plane->v_parm < 0.0)) {
        for (int i = 0; i < n; ++i) {
            const double* h = c->ctrl_pts + 4 * i;
            const double w = h[3];
            const double p[3] = {h[0] / w, h[1] / w, h[2] / w};
            double foot[3], u = 0.0, v = 0.0;
            if (const KXX_CODE rc = gdx__ProjectPointAnalSurf(0, plane, p, foot, &u, &v))
                return fail(plane_lock.close(rc));
            double* q = r->ctrl_pts + 4 * i;
            // Control points are stored multiplied by their weight: u = 3 with w = 2 is kept as 6.
            q[0] = u * w, q[1] = v * w, q[2] = 0.0, q[3] = w;
            deviation = std::max(deviation, mth_GetDistance(3, p, foot));
        }
    } else {
        double b[4], O[3];
        if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return fail(plane_lock.close(rc));
        if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, b[0], b[2], O))
            return fail(plane_lock.close(rc));
        const double du = b[1] - b[0], dv = b[3] - b[2];
        const GdxFrame f(plane);
        double X[3], Y[3];
        // X and Y span the whole parameter box, so s and t run from 0 to 1 across it, starting at
        // the corner point O.
        for (int k = 0; k < 3; ++k) X[k] = du * f.X[k], Y[k] = dv * f.Y[k];
        // Unequal scaling of the two axes turns a circle into an ellipse: du = 4 and dv = 2 give
        // |1 - 2| = 1, well over the tolerance.
        r->type = c->type == GDX_NURB_CIRCLE &&
                          std::fabs(1.0 - std::fabs(du / dv)) > gdx_Tol(MODEL_SPACE_PNT_TOL)
                      ? static_cast<char>(GDX_NURB_ELLIPSE)
                      : c->type;
        const double xy = mth_DotVector(3, X, Y);
        const double G[4] = {mth_DotVector(3, X, X), xy, xy, mth_DotVector(3, Y, Y)};
        const double pivot = gdx_Tol(MODEL_SPACE_PNT_TOL) * gdx_Tol(MODEL_SPACE_PNT_TOL);
        for (int i = 0; i < n; ++i) {
            const double* h = c->ctrl_pts + 4 * i;
            const double w = c->rational ? h[3] : 1.0;
            double q[3], d[3];
            for (int k = 0; k < 3; ++k) q[k] = h[k] / w;
            mth_SubtractVector(3, q, O, d);
            const double rhs[2] = {mth_DotVector(3, X, d), mth_DotVector(3, Y, d)};
            // A degenerate frame leaves (s, t) at 0: every point maps to the rectangle's corner.
            double st[2] = {0.0, 0.0};
            mth_SolveTwoLinearEqs(G, rhs, pivot, st);
            double* p = r->ctrl_pts + 4 * i;
            // With b[0] = 2, du = 4 and a unit axis at right angles to the other, a point 1 along
            // it gives s = 4 / 16 = 0.25, hence u = 2 + 4 * 0.25 = 3.
            p[0] = w * (b[0] + du * st[0]), p[1] = w * (b[2] + dv * st[1]), p[2] = 0.0, p[3] = w;
            double cart[3], foot[3];
            gdx__GetNurbCurveCtrlPoint(c, i, cart);
            mth_PointToPlane(0, cart, coeffs, foot);
            deviation = std::max(deviation, mth_GetDistance(3, cart, foot));
        }
    }
    *dev = deviation;
    // Read while the lock is still held, because plane points into the locked entity.
    const MDA_PTR orig = plane->hdr.orig_db_ptr;
    if (const KXX_CODE rc = plane_lock.release()) return fail(rc);
    mda_SetOrigDbptr(0, r, orig);
    return gdx__Deliver(options & GDX_CONVERT_ENTER, r, out);
}
