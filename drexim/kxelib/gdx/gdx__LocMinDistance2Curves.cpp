#include <cfloat>
#include <cmath>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

namespace {

// A step that leaves the range: clamped on an open range; on a closed one wrapped by whole
// periods and then halved towards the far end.
double KeepInRange(double t, double lo, double hi, bool closed) {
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

double Dot3(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

// Newton on f(tA, tB) = |A(tA) - B(tB)|^2 / 2 over both parameters.
int gdx__LocMinDistance2Curves(int options, MDA_PTR curve_a, MDA_PTR curve_b, double ua, double ub,
                               const double* ranges, int limit, double converge, double dist_tol,
                               double* out_a, double* out_b, double* point_a, double* point_b) {
    const int eval = options & GDX_EVAL_NORMALISED;
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    bool closed[2] = {false, false};
    const MDA_PTR curves[2] = {curve_a, curve_b};
    for (int k = 0; k < 2; ++k) {
        const double lo = ranges[2 * k], hi = ranges[2 * k + 1];
        double p[3], q[3];
        if (hi - lo > ptol && gdx_EvalCurveDerivs(eval, curves[k], lo, 0, p) == 0 &&
            gdx_EvalCurveDerivs(eval, curves[k], hi, 0, q) == 0)
            closed[k] = mth_GetDistance(3, p, q) <= dist_tol;
    }
    if (limit < 1) return -1;
    double ta = ua, tb = ub, best = DBL_MAX;
    double A[9] = {}, B[9] = {};
    bool have_a = false, have_b = false, grew = false, saved = false;
    double last_a = 0.0, last_b = 0.0;
    for (int iteration = 1;; ++iteration) {
        if (!have_a || ta != last_a) {
            if (gdx_EvalCurveDerivs(eval, curve_a, ta, 2, A) != 0) return -3;
            have_a = true, last_a = ta;
        }
        if (!have_b || tb != last_b) {
            if (gdx_EvalCurveDerivs(eval, curve_b, tb, 2, B) != 0) return -3;
            have_b = true, last_b = tb;
        }
        double d[3];
        for (int c = 0; c < 3; ++c) d[c] = A[c] - B[c];
        const double dist = std::sqrt(Dot3(d, d));
        const double g[2] = {-Dot3(d, A + 3), Dot3(d, B + 3)};
        const double H[4] = {Dot3(A + 3, A + 3) + Dot3(d, A + 6), -Dot3(A + 3, B + 3),
                             -Dot3(A + 3, B + 3), Dot3(B + 3, B + 3) - Dot3(d, B + 6)};
        if (dist > best) {
            if (grew) return -2;
            grew = true;
        } else {
            grew = false;
            const double change = saved ? std::fabs(dist - best) : dist;
            saved = true;
            best = dist;
            *out_a = ta, *out_b = tb;
            for (int c = 0; c < 3; ++c) point_a[c] = A[c], point_b[c] = B[c];
            if (dist <= dist_tol || change / dist <= converge) return iteration;
        }
        double step[2];
        if (mth_SolveTwoLinearEqs(H, g, gdx_Tol(SINGULAR_TOL), step) != 0) return -3;
        ta = KeepInRange(ta + step[0], ranges[0], ranges[1], closed[0]);
        tb = KeepInRange(tb + step[1], ranges[2], ranges[3], closed[1]);
        if (iteration >= limit) return -1;
    }
}
