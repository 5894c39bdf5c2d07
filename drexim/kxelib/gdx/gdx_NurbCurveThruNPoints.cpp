/*
 * Builds a NURBS curve of order k through n points. Parameters and knots come from the caller or
 * are derived from chord lengths; at order 2 the points serve as control points directly, and
 * above that the basis values at the parameters form a banded matrix that is factored once and
 * solved per coordinate. A guard holds the new curve until it is complete, so *curve stays null on
 * failure.
 */
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
// Global interpolation: one control point per point, a banded system per coordinate.
KXX_CODE NurbCurveThruNPointsBody(int options, int model, const double* Q, int n, int k,
                                  const double* given_parms, const double* given_knots,
                                  int plane_mode, double tol, gdx_nurb_curve** curve) {
    if (n < k || k < 2 || k > GDX_MAX_ORDER) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const int p = k - 1;
    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, p, n, &c)) return rc;
    struct Guard {
        gdx_nurb_curve* c;
        ~Guard() { gdx__Discard(c); }
    } guard{c};
    c->rational = 0, c->periodic = 0, c->type = 0;
    double d2 = 0.0;
    for (int a = 0; a < 3; ++a) d2 += (Q[a] - Q[3 * (n - 1) + a]) * (Q[a] - Q[3 * (n - 1) + a]);
    c->closed = d2 <= tol * tol;
    // Mode 0 declares the curve to lie in an xy plane without testing the points, mode 2 tests
    // them, and other values leave the flags as the new curve came.
    if (plane_mode == 0) {
        c->planar = c->xy_planar = 1;
        c->plane_normal[0] = c->plane_normal[1] = 0.0, c->plane_normal[2] = 1.0;
    } else if (plane_mode == 2) {
        double offset = 0.0;
        const int r = mth_PointsInPlane(0, Q, n, tol, c->plane_normal, &offset);
        c->planar = r > 0, c->xy_planar = r == 2 || r == -2;
    }
    std::vector<double> t(n);
    double* U = c->knots;
    if (options & GDX_FIT_GIVEN) {
        t.assign(given_parms, given_parms + n);
        for (int i = 0; i < n + k; ++i) U[i] = given_knots[i];
    } else {
        t[0] = 0.0;
        for (int i = 1; i < n; ++i)
            t[i] = t[i - 1] + mth_GetDistance(3, Q + 3 * (i - 1), Q + 3 * i);
        // Written as a negation so that a chord length that is NaN is refused along with points
        // that all but coincide.
        if (!(t[n - 1] > tol)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
        for (int i = 1; i < n - 1; ++i) t[i] /= t[n - 1];
        // The total length is the divisor of the loop above, so it is replaced last.
        t[n - 1] = 1.0;
        for (int j = 0; j <= p; ++j) U[j] = 0.0, U[n + j] = 1.0;
        // Interior knots average p successive parameters: a cubic through five evenly spaced
        // points has one, (0.25 + 0.5 + 0.75) / 3 = 0.5.
        for (int j = p + 1; j <= n - 1; ++j) {
            double s = 0.0;
            for (int i = j - p; i <= j - 1; ++i) s += t[i];
            U[j] = s / p;
        }
    }
    c->bounds[0] = U[0], c->bounds[1] = U[n + p];
    double* P = c->ctrl_pts;
    if (k == 2) {
        for (int i = 0; i < n; ++i) {
            for (int a = 0; a < 3; ++a) P[4 * i + a] = Q[3 * i + a];
            P[4 * i + 3] = 1.0;
        }
        if (n == 2) c->type = GDX_NURB_LINE;
    } else {
        // Row i keeps the columns i-h to i+h with the diagonal at offset h, five values for a
        // cubic. The first and last rows hold a lone 1, which makes the end control points the end
        // points themselves.
        const int h = p - 1, w = 2 * h + 1;
        std::vector<double> band(static_cast<std::size_t>(n) * w, 0.0);
        band[h] = 1.0;
        band[static_cast<std::size_t>(n - 1) * w + h] = 1.0;
        double N[GDX_MAX_ORDER];
        for (int i = 1; i < n - 1; ++i) {
            const int s = gdx__SeqFindKnotSpan(U, n + p, k, t[i], 1);
            gdx__BasisFunctDerivs2(U, s, p, t[i], 0, N);
            for (int col = s - p; col <= s; ++col)
                if (col - i >= -h && col - i <= h)
                    band[static_cast<std::size_t>(i) * w + h + (col - i)] = N[col - s + p];
        }
        if (const KXX_CODE rc = mth_LuDecomposeBanded(0, band.data(), n, h)) return rc;
        std::vector<double> rhs(n), x(n);
        for (int d = 0; d < 3; ++d) {
            // An xy-planar curve gets z = 0 whatever z the points carry.
            if (d == 2 && c->xy_planar) {
                for (int i = 0; i < n; ++i) P[4 * i + 2] = 0.0;
                continue;
            }
            for (int i = 0; i < n; ++i) rhs[i] = Q[3 * i + d];
            mth_ForBackSubstitution(0, band.data(), n, h, rhs.data(), x.data());
            for (int i = 0; i < n; ++i) P[4 * i + d] = x[i];
        }
        for (int i = 0; i < n; ++i) P[4 * i + 3] = 1.0;
    }
    // From here the caller owns the curve.
    guard.c = nullptr;
    *curve = c;
    return 0;
}
}  // namespace

KXX_CODE gdx_NurbCurveThruNPoints(int options, int model, const double* Q, int n, int k,
                                  const double* given_parms, const double* given_knots,
                                  int plane_mode, double tol, gdx_nurb_curve** curve) {
    *curve = nullptr;
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return NurbCurveThruNPointsBody(options, model, Q, n, k, given_parms, given_knots,
                                        plane_mode, tol, curve);
    });
}
