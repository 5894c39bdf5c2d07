// The Newton core shared by the local minimum searches between two curves.
#include <cfloat>
#include <cmath>

#include "kxelib/mth/mth.h"

namespace gdx_locmin {

// A step that leaves the range: clamped on an open range; on a closed one wrapped by whole
// periods and then halved towards the far end.
inline double KeepInRange(double t, double lo, double hi, bool closed) {
    if (t < lo) {
        if (!closed) return lo;
        while (t < lo) t = hi - (lo - t);
        return 0.5 * (t + hi);
    }
    if (t > hi) {
        if (!closed) return hi;
        while (t > hi) t = lo + (t - hi);
        return 0.5 * (t + lo);
    }
    return t;
}

}  // namespace gdx_locmin

template <class Eval>
int gdx__LocMinNewton(Eval eval, double ua, double ub, const double* ranges, const bool* closed,
                      int dims, int growths, int limit, double converge, double dist_tol,
                      double* out_a, double* out_b, double* point_a, double* point_b) {
    if (limit < 1) return -1;
    const auto dot = [dims](const double* a, const double* b) {
        double s = 0.0;
        for (int c = 0; c < dims; ++c) s += a[c] * b[c];
        return s;
    };
    double ta = ua, tb = ub, best = DBL_MAX;
    double A[9] = {}, B[9] = {};
    bool have_a = false, have_b = false, saved = false;
    int grown = 0;
    double last_a = 0.0, last_b = 0.0;
    for (int iteration = 1;; ++iteration) {
        if (!have_a || ta != last_a) {
            if (!eval(0, ta, A)) return -3;
            have_a = true, last_a = ta;
        }
        if (!have_b || tb != last_b) {
            if (!eval(1, tb, B)) return -3;
            have_b = true, last_b = tb;
        }
        double d[3];
        for (int c = 0; c < 3; ++c) d[c] = A[c] - B[c];
        const double dist = std::sqrt(dot(d, d));
        const double g[2] = {-dot(d, A + 3), dot(d, B + 3)};
        const double H[4] = {dot(A + 3, A + 3) + dot(d, A + 6), -dot(A + 3, B + 3),
                             -dot(A + 3, B + 3), dot(B + 3, B + 3) - dot(d, B + 6)};
        if (dist > best) {
            if (++grown >= growths) return -2;
        } else {
            grown = 0;
            const double change = saved ? std::fabs(dist - best) : dist;
            saved = true;
            best = dist;
            *out_a = ta, *out_b = tb;
            for (int c = 0; c < 3; ++c) point_a[c] = A[c], point_b[c] = B[c];
            if (dist <= dist_tol || change / dist <= converge) return iteration;
        }
        double step[2];
        if (mth_SolveTwoLinearEqs(H, g, gdx_Tol(SINGULAR_TOL), step) != 0) return -3;
        ta = gdx_locmin::KeepInRange(ta + step[0], ranges[0], ranges[1], closed[0]);
        tb = gdx_locmin::KeepInRange(tb + step[1], ranges[2], ranges[3], closed[1]);
        if (iteration >= limit) return -1;
    }
}
