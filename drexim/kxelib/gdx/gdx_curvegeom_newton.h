/*
 * Steps a parameter from a start value towards the foot of a point on a curve, writes the nearest
 * position met so far to the outputs, and returns the iteration of success or a negative reason
 * for stopping.
 */
#pragma once
// The Newton iteration shared by the two projections onto curves: f(u) = C'(u).(C(u) - P).
#include <cmath>
#include <limits>

#include "kxelib/gdx/gdx_curvegeom_int.h"

// eval(u, der) writes point, first and second derivative (9 doubles).
template <class Eval>
int gdx__NewtonFoot(Eval&& eval, const double* P, double u, double a, double b, int closed,
                    int limit, double e1, double e2, double* parm, double* foot) {
    if (limit < 1) return -1;
    const double e1s = e1 * e1, e2s = e2 * e2, ztol = gdx_Tol(ZERO_TOL), period = b - a;
    double best = std::numeric_limits<double>::max();
    int worse = 0;
    for (int i = 1; i <= limit; ++i) {
        double der[9];
        eval(u, der);
        const double d[3] = {der[0] - P[0], der[1] - P[1], der[2] - P[2]};
        const double D = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        const double S = der[3] * der[3] + der[4] * der[4] + der[5] * der[5];
        const double G = der[3] * d[0] + der[4] * d[1] + der[5] * d[2];
        const double H = der[6] * d[0] + der[7] * d[1] + der[8] * d[2];
        // The third rise in a row gives up; a position no farther than the best resets the count.
        if (D > best) {
            if (worse >= 2) return -2;
            ++worse;
        } else {
            best = D, worse = 0;
            *parm = u;
            foot[0] = der[0], foot[1] = der[1], foot[2] = der[2];
            if (D <= e1s) return i;
        }
        if (S <= e1s || std::fabs(H + S) <= ztol) return -3;
        double next = u - G / (H + S);
        // With a closed [0, 1], -0.25 wraps to 0.75 and 2.3 to 0.3.
        if (next < a)
            next = closed ? next + std::ceil((a - next) / period) * period : a;
        else if (next > b)
            next = closed ? next - std::ceil((next - b) / period) * period : b;
        // Done when the step is within e1 along the curve or the cosine between tangent and
        // distance vector is within e2.
        if ((next - u) * (next - u) * S <= e1s || G * G / (S * D) <= e2s) return i;
        u = next;
    }
    return -1;
}
