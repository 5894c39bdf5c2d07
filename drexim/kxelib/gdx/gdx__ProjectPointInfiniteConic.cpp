#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
constexpr double kTwoPi = 6.283185307179586, kPi = 3.141592653589793;
double gdx__Clamp1(double r) {
    return r < -1.0 ? -1.0 : r > 1.0 ? 1.0 : r;
}

// g(t) = C'(t).(C(t) - P) and its derivative C''.(C - P) + C'.C' on the conic.
struct ConicSlope {
    const gdx_conic* c;
    const double* P;
    bool at(double t, double& g, double& dg) const {
        double d[9];
        if (gdx__EvalConicDerivs(0, c, t, 2, d) != 0) return false;
        const double e[3] = {d[0] - P[0], d[1] - P[1], d[2] - P[2]};
        g = d[3] * e[0] + d[4] * e[1] + d[5] * e[2];
        dg = d[6] * e[0] + d[7] * e[1] + d[8] * e[2] + d[3] * d[3] + d[4] * d[4] + d[5] * d[5];
        return true;
    }
};

// The root of g in [a, b] where g(a) < 0 <= g(b), a distance minimum: Newton steps kept inside
// the bracket, bisection where they would leave it, down to adjacent doubles.
double gdx__MinimumInBracket(const ConicSlope& f, double a, double b) {
    double t = 0.5 * (a + b);
    for (int i = 0; i < 200 && a < t && t < b; ++i) {
        double g, dg;
        if (!f.at(t, g, dg)) break;
        if (g == 0.0) return t;
        (g < 0.0 ? a : b) = t;
        double next = dg > 0.0 ? t - g / dg : 0.5 * (a + b);
        if (!(a < next && next < b)) next = 0.5 * (a + b);
        if (next == t) break;
        t = next;
    }
    return t;
}

// Every distance minimum of the point on [t0, t1]: g is sampled densely enough that within one
// interval it has at most two roots; two roots in an interval without a change of sign are found
// through the extremum of g between them. The conic's g has at most four roots over a period.
template <class Found>
void gdx__ConicMinima(const ConicSlope& f, double t0, double t1, int n, Found&& found) {
    double ta = t0, ga = 0, da = 0;
    if (!f.at(ta, ga, da)) return;
    for (int i = 1; i <= n; ++i) {
        const double tb = i == n ? t1 : t0 + (t1 - t0) * i / n;
        double gb, db;
        if (!f.at(tb, gb, db)) return;
        if (ga < 0.0 && gb >= 0.0) {
            found(gdx__MinimumInBracket(f, ta, tb));
        } else if ((ga < 0.0) == (gb < 0.0) && (da < 0.0) != (db < 0.0)) {
            // The extremum of g by bisection on its derivative.
            double a = ta, b = tb, r = 0.5 * (a + b), gr = 0, dr = 0;
            for (int k = 0; k < 200 && a < r && r < b; ++k) {
                if (!f.at(r, gr, dr)) return;
                ((dr < 0.0) == (da < 0.0) ? a : b) = r;
                r = 0.5 * (a + b);
            }
            if (!f.at(r, gr, dr)) return;
            if (ga < 0.0 && gr >= 0.0) found(gdx__MinimumInBracket(f, ta, r));
            if (ga >= 0.0 && gr < 0.0) found(gdx__MinimumInBracket(f, r, tb));
        }
        ta = tb, ga = gb, da = db;
    }
}
}  // namespace

// Two closed-form guesses bracket the foot; the conic's range is narrowed to them for the Newton
// search and restored afterwards.
KXX_CODE gdx__ProjectPointInfiniteConic(int options, MDA_PTR conic, const double* point, int limit,
                                        double* foot, double* parm) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, conic)) return rc;
    auto* c = lock.as<gdx_conic>();
    const double saved0 = c->t0, saved1 = c->t1;
    struct Restore {
        gdx_conic* c;
        double t0, t1;
        ~Restore() { c->t0 = t0, c->t1 = t1; }
    } restore{c, saved0, saved1};
    const double tol2 = gdx_Tol(MODEL_SPACE_PNT_TOL) * gdx_Tol(MODEL_SPACE_PNT_TOL);
    const double* k = c->coeffs;
    double q[3];
    gdx__LocalPoint(c->matrix, point, q);
    if (c->angle != 0.0) mth_RotateVector2D(-c->angle, q, q);
    const int kind = c->crvtyp;
    q[0] -= kind == GDX_PARABOLA ? k[0] : k[2];
    q[1] -= kind == GDX_PARABOLA ? k[1] : k[3];

    double alpha = 0.0, beta = 0.0;
    if (kind == GDX_PARABOLA) {
        const double r = q[0] / (k[2] / 2);
        alpha = r > 0.0 ? std::sqrt(r) : 0.0;
        if (q[1] < 0.0) alpha = -alpha;
        beta = q[1] / k[2];
    } else if (kind == GDX_HYPERBOLA) {
        alpha = std::acos(gdx__Clamp1(k[0] / q[0]));
        if (q[1] < 0.0) alpha = -alpha;
        beta = std::atan(q[1] / k[1]);
    } else {
        alpha = std::acos(gdx__Clamp1(q[0] / k[0]));
        if (q[1] < 0.0) alpha = kTwoPi - alpha;
        beta = std::asin(gdx__Clamp1(q[1] / k[1]));
        if (q[0] < 0.0)
            beta = kPi - beta;
        else if (beta < 0.0)
            beta += kTwoPi;
    }
    const auto finish = [&](double u, KXX_CODE rc) {
        c->t0 = saved0, c->t1 = saved1;
        if (rc == 0)
            *parm = (options & GDX_EVAL_NORMALISED) ? gdx__ToNormalised(u, saved0, saved1) : u;
        return lock.close(rc);
    };
    const auto eval = [&](double t, double* p) { return gdx__EvalConicDerivs(0, c, t, 0, p); };
    // The guesses and Newton can leave a nearer minimum unvisited (inside an ellipse's evolute a
    // point has two), or stop at an end or a guess within tolerance of the point: the answer is
    // the nearest of that foot, the arc's ends and every distance minimum of the arc.
    const auto nearest = [&](double u, KXX_CODE rc) {
        if (rc != 0) return finish(u, rc);
        const double lo = std::min(saved0, saved1), hi = std::max(saved0, saved1);
        c->t0 = saved0, c->t1 = saved1;
        double best = mth_GetSquaredDistance(3, foot, point);
        const auto consider = [&](double t) {
            double p[3];
            if (eval(t, p) != 0) return;
            if (const double d = mth_GetSquaredDistance(3, p, point); d < best) {
                best = d, u = t;
                for (int i = 0; i < 3; ++i) foot[i] = p[i];
            }
        };
        consider(saved0), consider(saved1);
        if (!(lo < hi)) return finish(u, 0);
        // 64 intervals a turn of an ellipse; a parabola's or hyperbola's g has at most four roots
        // on the whole range.
        const bool open = kind == GDX_PARABOLA || kind == GDX_HYPERBOLA;
        const double n =
            open ? 64.0 : std::clamp(std::ceil(64.0 * (hi - lo) / kTwoPi), 16.0, 1024.0);
        // Near a cusp of the evolute two minima and the maximum between them close in on a
        // vertex, closer than any fixed sampling parts them: the vertices (t = 0, and every
        // quarter turn of an ellipse) bound the sampled pieces, so that each piece holds them
        // apart.
        const double q = open ? HUGE_VAL : 0.5 * kPi;
        const double k0 = open ? 0.0 : std::floor(lo / q) + 1.0,
                     k1 = open ? 0.0 : std::ceil(hi / q) - 1.0;
        double a = lo;
        const auto piece = [&](double b) {
            const double share = (b - a) / (hi - lo);  // NaN on an infinite range
            const int m = static_cast<int>(std::ceil(n * (share <= 1.0 ? share : 1.0)));
            gdx__ConicMinima(ConicSlope{c, point}, a, b, std::max(m, 4), consider);
            a = b;
        };
        if (k1 - k0 <= 64.0)  // a damaged range of many turns is sampled whole
            for (int i = 0; i <= k1 - k0; ++i)
                if (const double v = open ? 0.0 : q * (k0 + i); a < v && v < hi) piece(v);
        piece(hi);
        return finish(u, 0);
    };

    if (kind != GDX_PARABOLA && kind != GDX_HYPERBOLA) {
        const double t0 = saved0, t1 = saved1;
        const double e0[2] = {k[0] * std::cos(t0), k[1] * std::sin(t0)};
        const double e1[2] = {k[0] * std::cos(t1), k[1] * std::sin(t1)};
        for (int which = 0; which < 2; ++which) {
            double& theta = which == 0 ? alpha : beta;
            bool outside = false;
            if (theta < t0) {
                theta += kTwoPi;
                outside = theta > t1;
            } else if (theta > t1) {
                theta -= kTwoPi;
                outside = theta < t0;
            }
            if (!outside) continue;
            const double V[2] = {which == 0 ? q[0] : k[0] * std::cos(theta),
                                 which == 0 ? k[1] * std::sin(theta) : q[1]};
            const double d0 = (V[0] - e0[0]) * (V[0] - e0[0]) + (V[1] - e0[1]) * (V[1] - e0[1]);
            const double d1 = (V[0] - e1[0]) * (V[0] - e1[0]) + (V[1] - e1[1]) * (V[1] - e1[1]);
            if (d0 < tol2 || d1 < tol2) {
                const double u = d0 < tol2 ? t0 : t1;
                return nearest(u, eval(u, foot));
            }
            theta = d0 < d1 ? t0 : t1;
        }
    }
    if (c->t0 > c->t1) std::swap(c->t0, c->t1);
    const double lo = std::min(alpha, beta), hi = std::max(alpha, beta);
    if (c->t0 < lo && lo <= c->t1) c->t0 = lo;
    if (c->t0 <= hi && hi < c->t1) c->t1 = hi;

    if (const KXX_CODE rc = eval(c->t0, foot)) return finish(0, rc);
    const double d0 = mth_GetSquaredDistance(3, foot, point);
    if (d0 < tol2 || c->t0 == c->t1) return nearest(c->t0, 0);
    double f1[3];
    if (const KXX_CODE rc = eval(c->t1, f1)) return finish(0, rc);
    const double d1 = mth_GetSquaredDistance(3, f1, point);
    if (d1 < tol2) {
        for (int i = 0; i < 3; ++i) foot[i] = f1[i];
        return nearest(c->t1, 0);
    }
    const double u0 = c->t0 + (c->t1 - c->t0) * d0 / (d0 + d1);
    // Closure of the narrowed conic: its two ends meet.
    double pa[3], pb[3];
    eval(c->t0, pa), eval(c->t1, pb);
    const int closed = mth_GetDistance(3, pa, pb) <= gdx_Tol(MODEL_SPACE_PNT_TOL);
    const double range[2] = {c->t0, c->t1};
    double u = u0;
    gdx__ProjectPntCurveNewton(0, conic, closed, range, point, u0, limit, gdx_Tol(PNT_PROJ_TOL),
                               gdx_Tol(ANGLE_TOL), &u, foot);
    return nearest(u, 0);
}
