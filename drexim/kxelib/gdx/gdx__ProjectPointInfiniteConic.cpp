#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
constexpr double kTwoPi = 6.283185307179586, kPi = 3.141592653589793;
double gdx__Clamp1(double r) {
    return r < -1.0 ? -1.0 : r > 1.0 ? 1.0 : r;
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
                return finish(u, eval(u, foot));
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
    if (d0 < tol2 || c->t0 == c->t1) return finish(c->t0, 0);
    double f1[3];
    if (const KXX_CODE rc = eval(c->t1, f1)) return finish(0, rc);
    const double d1 = mth_GetSquaredDistance(3, f1, point);
    if (d1 < tol2) {
        for (int i = 0; i < 3; ++i) foot[i] = f1[i];
        return finish(c->t1, 0);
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
    // Newton may settle on a distance maximum or a farther minimum; an end of the arc can
    // then be nearer, and the nearest point is what is asked for.
    double best = mth_GetSquaredDistance(3, foot, point);
    for (const double te : {saved0, saved1}) {
        double pe[3];
        if (eval(te, pe) != 0) continue;
        if (const double de = mth_GetSquaredDistance(3, pe, point); de < best) {
            best = de, u = te;
            for (int i = 0; i < 3; ++i) foot[i] = pe[i];
        }
    }
    return finish(u, 0);
}
