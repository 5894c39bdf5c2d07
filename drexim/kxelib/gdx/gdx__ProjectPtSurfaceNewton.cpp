/*
 * Refines a start on a surface into the foot of P by Newton iteration on two conditions: S - P is
 * perpendicular to Su and to Sv. A pass evaluates the surface, records the nearest point so far,
 * solves for a step, and then holds it on open bounds or wraps it over closed seams. A positive
 * status is the pass that converged; -1 means the limit ran out, -2 that the iteration kept moving
 * away, -3 that evaluation failed or the equations were singular. The outputs hold the best point
 * recorded, also after most failures.
 */
#include <cfloat>
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
double ProjDot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double ProjDist2(const double* a, const double* b) {
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return ProjDot(d, d);
}
// Values within kGdxEpsilon of an end become exactly 0 or 1, so that a caller can test for the
// ends by equality.
double ToFraction(double t, double lo, double hi) {
    const double f = (t - lo) / (hi - lo);
    if (f <= kGdxEpsilon) return 0.0;
    if (f >= 1.0 - kGdxEpsilon) return 1.0;
    return f;
}
}  // namespace

int gdx__ProjectPtSurfaceNewton(int options, const void* surface, int u_closed, int v_closed,
                                const double* bounds, const double* P, double u_start,
                                double v_start, int limit, double step_tol, double perp_tol,
                                int poles, double* ru, double* rv, double* point) {
    const double umin = bounds[0], umax = bounds[1], vmin = bounds[2], vmax = bounds[3];
    const bool normalised = (options & GDX_EVAL_NORMALISED) != 0;
    const double step2 = step_tol * step_tol, perp2 = perp_tol * perp_tol;
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL), tol2 = tol * tol, ztol = gdx_Tol(ZERO_TOL);
    double u = normalised ? gdx__FromNormalised(u_start, umin, umax) : u_start;
    double v = normalised ? gdx__FromNormalised(v_start, vmin, vmax) : v_start;
    // Converts the outputs in place, so it has to run once and as the last act of a return.
    const auto finish = [&](int status) {
        if (normalised) *ru = ToFraction(*ru, umin, umax), *rv = ToFraction(*rv, vmin, vmax);
        return status;
    };
    double best = DBL_MAX;
    int away = 0;
    // Order 2, with room for the square of orders that a power-basis spline surface fills.
    double d[3 * (2 * kGdxSurfDerivRow + 3)];
    for (int k = 1; k <= limit; ++k) {
        if (gdx__EvalSurfaceDerivs(0, surface, u, v, 2, d) != 0) return finish(-3);
        const double* S = d;
        const double* Su = gdx_SurfDeriv(d, 1, 0);
        const double* Sv = gdx_SurfDeriv(d, 0, 1);
        const double *Suu = gdx_SurfDeriv(d, 2, 0), *Suv = gdx_SurfDeriv(d, 1, 1),
                     *Svv = gdx_SurfDeriv(d, 0, 2);
        const double D[3] = {S[0] - P[0], S[1] - P[1], S[2] - P[2]};
        const double d2 = ProjDot(D, D), a = ProjDot(Su, Su), b = ProjDot(Sv, Sv);
        // r_u and r_v are the negated left sides of the two conditions. The J terms are their
        // derivatives, with J12 serving both off-diagonal places because the matrix is symmetric.
        const double r_u = -ProjDot(Su, D), r_v = -ProjDot(Sv, D);
        const double J11 = a + ProjDot(Suu, D), J22 = b + ProjDot(Svv, D),
                     J12 = ProjDot(Su, Sv) + ProjDot(Suv, D);
        bool converged = false;
        if (d2 > best) {
            // Two passes in a row that end farther away than the best are tolerated and the third
            // gives up; a pass that is no farther resets the count.
            if (away >= 2) return finish(-2);
            ++away;
        } else {
            best = d2, away = 0;
            *ru = u, *rv = v;
            for (int c = 0; c < 3; ++c) point[c] = S[c];
            // Converged when the point is on P, or when the cosine between D and both tangents is
            // at most perp_tol, compared in squares. The tangents must have length, as a vanished
            // one would pass the angle test trivially.
            converged = d2 <= tol2 || (a > tol2 && b > tol2 && r_u * r_u <= perp2 * d2 * a &&
                                       r_v * r_v <= perp2 * d2 * b);
        }
        // The Newton step, the larger diagonal term as pivot; at an exact pole edge the step
        // along the edge means nothing and is dropped.
        double du = 0.0, dv = 0.0;
        if (std::fabs(J11) > std::fabs(J22)) {
            if (std::fabs(J11) <= tol2) return finish(-3);
            double m = 0.0, J22r = 0.0;
            // The bits of poles name the collapsed edges: 1 is v min, 2 is u max, 4 is v max and 8
            // is u min. Dropping leaves J22r at 0, which leads to the step in u alone.
            const bool drop = (std::fabs(J22 / J11) <= ztol && std::fabs(r_v) <= ztol) ||
                              ((poles & 8) && u == umin) || ((poles & 2) && u == umax);
            if (!drop) m = J12 / J11, J22r = J22 - m * J12;
            if (std::fabs(J22r) <= tol2 || std::fabs(J22r) <= ztol) {
                dv = 0.0, du = r_u / J11;
            } else {
                // Elimination with J11 as pivot: J11 = 4, J12 = 2, J22 = 3, r_u = 4, r_v = 3 give
                // m = 0.5, J22r = 2, dv = 0.5 and du = 0.75.
                dv = (r_v - m * r_u) / J22r, du = (r_u - dv * J12) / J11;
            }
        } else {
            if (std::fabs(J22) <= tol2) return finish(-3);
            double m = 0.0, J11r = 0.0;
            const bool drop = (std::fabs(J11 / J22) <= ztol && std::fabs(r_u) <= ztol) ||
                              ((poles & 1) && v == vmin) || ((poles & 4) && v == vmax);
            if (!drop) m = J12 / J22, J11r = J11 - m * J12;
            if (std::fabs(J11r) <= tol2 || std::fabs(J11r) <= ztol) {
                du = 0.0, dv = r_v / J22;
            } else {
                du = (r_u - m * r_v) / J11r, dv = (r_v - du * J12) / J22;
            }
        }
        double nu = u + du, nv = v + dv;
        double q[3];
        // Leaves the evaluated point in q, which seam_hit copies, so seam_hit is valid only
        // straight after a successful on_seam.
        const auto on_seam = [&](double su, double sv) {
            return gdx__EvalSurfacePnt(0, surface, su, sv, q) == 0 && ProjDist2(q, P) <= tol2;
        };
        const auto seam_hit = [&](double su, double sv) {
            *ru = su, *rv = sv;
            for (int c = 0; c < 3; ++c) point[c] = q[c];
            return finish(k);
        };
        const double pu = umax - umin, pv = vmax - vmin;
        // A step that leaves an open direction stops on its bound; the step along that bound is
        // then the one-dimensional Newton step there, which the coupled step is not.
        bool u_held = false, v_held = false;
        const auto hold_u = [&]() {
            if (nu < umin && !u_closed) nu = umin, du = umin - u, u_held = true;
            if (nu > umax && !u_closed) nu = umax, du = umax - u, u_held = true;
        };
        hold_u();
        if (u_held && std::fabs(J22) > tol2) dv = r_v / J22, nv = v + dv;
        if (nv < vmin && !v_closed) nv = vmin, dv = vmin - v, v_held = true;
        if (nv > vmax && !v_closed) nv = vmax, dv = vmax - v, v_held = true;
        // The new du was not checked against the u bounds, hence the second hold_u. With u already
        // held the point sits in a corner and both steps are settled.
        if (v_held && !u_held && std::fabs(J11) > tol2) {
            du = r_u / J11, nu = u + du;
            hold_u();
        }
        // A closed direction wraps, unless the point on its seam already is P.
        if (nu < umin) {
            if (on_seam(umin, v)) return seam_hit(umin, v);
            // Whole periods are added: over 0..1, -0.3 becomes 0.7. du keeps its value, so the
            // length test below sees the real step and not the jump across the seam.
            nu += std::ceil((umin - nu) / pu) * pu;
        } else if (nu > umax) {
            if (on_seam(umax, v)) return seam_hit(umax, v);
            nu -= std::ceil((nu - umax) / pu) * pu;
        }
        if (nv < vmin) {
            if (on_seam(u, vmin)) return seam_hit(u, vmin);
            nv += std::ceil((vmin - nv) / pv) * pv;
        } else if (nv > vmax) {
            if (on_seam(u, vmax)) return seam_hit(u, vmax);
            nv -= std::ceil((nv - vmax) / pv) * pv;
        }
        double step[3];
        for (int c = 0; c < 3; ++c) step[c] = du * Su[c] + dv * Sv[c];
        // The length is measured in model space to first order. A point pressed against its bounds
        // has a step of zero and so converges here.
        if (ProjDot(step, step) <= step2) converged = true;
        u = nu, v = nv;
        if (converged) {
            // The last step is kept only if it ends no farther from P than the best; otherwise the
            // recorded point stands, and the status is k either way.
            if (gdx__EvalSurfacePnt(0, surface, u, v, q) == 0 && ProjDist2(q, P) <= best) {
                *ru = u, *rv = v;
                for (int c = 0; c < 3; ++c) point[c] = q[c];
            }
            return finish(k);
        }
    }
    return finish(-1);
}
