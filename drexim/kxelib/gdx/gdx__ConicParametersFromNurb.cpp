/*
 * Recognises a degree 2 curve as a single conic and returns its class, centre, axes, radii and
 * parameter range. It walks the distinct knots, raising interior ones to multiplicity 2 in a
 * private copy, so that three control points at a time form a Bezier segment for
 * gdx__BezierConicToStep. The first segment fixes the answer and each later one must agree with
 * it. The end parameter is then brought into the first segment's frame. Callers must read *cls as
 * well as the return code, because points, lines and circles are classified there while the code
 * is GDX_INVALIDNURBCONIC.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

// Splits a quadratic curve into Bezier segments and asks that all of them lie on one conic.
KXX_CODE gdx__ConicParametersFromNurb(const gdx_nurb_curve* curve, int model, int* cls,
                                      double* centre, double* u, double* v, double* a, double* b,
                                      double* t0, double* t1) {
    *cls = GDX_CONIC_NONE;
    if (gdx__CheckNurbCurveDegenerate(curve)) {
        *cls = GDX_CONIC_POINT;
        return GDX_INVALIDNURBCONIC;
    }
    if (gdx__CheckNurbCurveLine(curve)) {
        *cls = GDX_CONIC_LINE;
        return GDX_INVALIDNURBCONIC;
    }
    if (curve->degree != 2) return GDX_INVALIDNURBCONIC;
    // One quadratic Bezier has 3 control points and 3 + 2 + 1 = 6 knots, so more than 6 means
    // several spans.
    const bool spans = curve->num_of_knots > 6;
    gdx_nurb_curve* work = nullptr;
    // The guard holds a reference to the pointer, not its value, so it sees the copy that is made
    // after it.
    struct Free {
        gdx_nurb_curve*& c;
        ~Free() { gdx__Discard(c); }
    } guard{work};
    if (spans)
        if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, curve, &work)) return rc;
    const gdx_nurb_curve* w = spans ? work : curve;
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    int cl = GDX_CONIC_NONE;
    double last_u[3] = {0.0, 0.0, 0.0};
    double t = w->knots[2];
    for (int seg = 0;; ++seg) {
        // Read again on each pass, since knot insertion lengthens the knot vector.
        const double last = w->knots[w->num_of_knots - 1];
        if (t == last) break;
        const double prev = t;
        int i = 0;
        while (w->knots[i] <= t) ++i;
        t = w->knots[i];
        if (t != last) {
            int mult = 0;
            if (const KXX_CODE rc = gdx_InsertKnotCurve(0, work, t, 2, &mult)) return rc;
        }
        double P[9], wt[3];
        for (int j = 0; j < 3; ++j) {
            // Neighbouring segments share an end point: segment 0 uses control points 0 to 2,
            // segment 1 uses 2 to 4.
            const double* H = w->ctrl_pts + 4 * (2 * seg + j);
            wt[j] = H[3];
            for (int c = 0; c < 3; ++c) P[3 * j + c] = w->rational ? H[c] / H[3] : H[c];
            if (w->xy_planar) P[3 * j + 2] = 0.0;
        }
        if (spans) {
            double e[3], f[3], x[3];
            for (int c = 0; c < 3; ++c) e[c] = P[6 + c] - P[3 + c], f[c] = P[3 + c] - P[c];
            mth_CrossVector(e, f, x);
            if (mth_GetVectorMag(3, x) <= gdx_Tol(NORMAL_MAG_TOL)) {
                cl = GDX_CONIC_NONE;
                break;
            }
        }
        // This ratio does not change when the weights are rescaled. Weights 1, 1, 1 give 0.25, a
        // parabola; 1, 0.5, 1 give 1, an ellipse or circle; 1, 2, 1 give 0.0625, a hyperbola.
        const double k = w->rational ? wt[0] * wt[2] / (4 * wt[1] * wt[1]) : 0.25;
        double C[3], X[3], Y[3], s1 = 0.0, s2 = 0.0, st = 0.0, en = 0.0;
        gdx__BezierConicToStep(P, k, C, X, Y, &s1, &s2, &st, &en);
        if (prev == w->knots[0]) {
            for (int c = 0; c < 3; ++c) centre[c] = C[c], u[c] = X[c], v[c] = Y[c];
            *a = s1, *t0 = st;
            if (k == 0.25) {
                cl = GDX_CONIC_PARABOLA, *b = 1.0;
            } else {
                *b = s2;
                cl = k < 0.25                      ? GDX_CONIC_HYPERBOLA
                     : std::fabs(s1 - s2) <= tol ? GDX_CONIC_CIRCLE
                                                   : GDX_CONIC_ELLIPSE;
            }
        } else {
            double dc = 0.0;
            for (int c = 0; c < 3; ++c) dc += (centre[c] - C[c]) * (centre[c] - C[c]);
            // The axis test accepts an X that points the opposite way, which is corrected after
            // the loop. A circle skips it, because its axes may differ from segment to segment.
            if (std::fabs(*a - s1) > tol || (cl != GDX_CONIC_PARABOLA && std::fabs(*b - s2) > tol) ||
                dc > tol * tol ||
                (cl != GDX_CONIC_CIRCLE && std::fabs(mth_DotVector(3, u, Y)) > gdx_Tol(ANGLE_TOL))) {
                cl = GDX_CONIC_NONE;
                break;
            }
        }
        *t1 = en;
        for (int c = 0; c < 3; ++c) last_u[c] = X[c];
    }
    *cls = cl;
    if (cl == GDX_CONIC_NONE) return GDX_INVALIDNURBCONIC;
    mth_UnitizeVector(3, u, u);
    mth_UnitizeVector(3, v, v);
    if (cl == GDX_CONIC_ELLIPSE && spans) {
        // If the last segment's X axis is opposite to u, its end angle is half a turn off: 4.0
        // becomes about 0.86, and the next line adds a full turn if that no longer lies beyond the
        // start.
        if (mth_DotVector(3, u, last_u) < 0.0) *t1 += *t1 > kPi ? -kPi : kPi;
        if (*t1 - *t0 <= gdx_Tol(ANGLE_TOL)) *t1 += kGdxTwoPiC;
    }
    if (cl == GDX_CONIC_CIRCLE) {
        if (spans && !curve->closed) {
            double E[3], d[3];
            gdx__EvalNurbCurveDerivs(0, curve, curve->knots[curve->num_of_knots - 1], 0, E);
            for (int c = 0; c < 3; ++c) d[c] = E[c] - centre[c];
            const double s1 = mth_DotVector(3, u, d), s2 = mth_DotVector(3, v, d);
            // The angle of the end point; by its two coordinates, since the arc cosine alone
            // loses half the digits near a half turn.
            *t1 = mth_GetAtan2(s2, s1);
            if (std::fabs(*t1) <= gdx_Tol(ANGLE_TOL)) *t1 = kGdxTwoPiC;
            if (*t1 > kGdxTwoPiC) *t0 -= kGdxTwoPiC, *t1 -= kGdxTwoPiC;
        } else if (spans) {
            if (*t0 > kGdxTwoPiC) *t0 -= kGdxTwoPiC;
            *t1 = *t0 + kGdxTwoPiC;
        }
        return GDX_INVALIDNURBCONIC;
    }
    return 0;
}
