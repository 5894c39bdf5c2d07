/*
 * Projects a point onto a surface of revolution by reducing it to a projection onto the generating
 * curve: the angle about the axis gives v, and the point turned back by v gives u on that curve.
 * This needs a curve whose angle about the axis stays constant or sweeps one full turn, so the
 * sweep is measured first. For other curves the function returns 0 with *done still 0 and no
 * result. *done is set to 1 before the remaining steps, which can still fail, so callers need both
 * it and the return code.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// The angle the generating curve sweeps about the axis, on samples of the curve measured in a
// frame whose x axis points from the axis to the curve's middle; a winding curve sweeps a turn
// or more.
KXX_CODE gdx__GeneratrixSweep(const gdx_rev_surf* s, const double* z, double* sweep) {
    int segs = 1;
    if (const KXX_CODE rc = gdx__WithLock(s->gen_curve, [&](const GdxLock& lock) {
            return gdx_GetCurveNumSegs(0, lock.get(), &segs);
        }))
        return rc;
    // At least 16 steps, and 16 for each segment. The unwrapping below relies on neighbouring
    // samples lying less than half a turn apart.
    const int n = 16 * (segs < 1 ? 1 : segs);
    double mid[3], foot[3], radius = 0.0, x[3], y[3];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, s->gen_curve, 0.5, 0, mid))
        return rc;
    mth_GetVectorRadPoint(s->revolve_pnt, z, mid, &radius, foot);
    mth_SubtractVector(3, mid, foot, x);
    if (mth_UnitizeVector(3, x, x) != 0) {
        // The middle lies on the axis: any radial direction serves.
        const double e[3] = {std::fabs(z[0]) < 0.9 ? 1.0 : 0.0, std::fabs(z[0]) < 0.9 ? 0.0 : 1.0,
                             0.0};
        mth_CrossVector(z, e, x);
        mth_UnitizeVector(3, x, x);
    }
    mth_CrossVector(z, x, y);
    double lo = 0.0, hi = 0.0, unwrapped = 0.0, last = 0.0;
    bool first = true;
    for (int i = 0; i <= n; ++i) {
        double p[3], d[3];
        if (const KXX_CODE rc =
                gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, s->gen_curve, double(i) / n, 0, p))
            return rc;
        mth_SubtractVector(3, p, s->revolve_pnt, d);
        const double a = mth_DotVector(3, d, x), b = mth_DotVector(3, d, y);
        // A point on the axis has no angle. Since last is kept, a curve that crosses the axis
        // shows a jump of about half a turn on its far side and so fails the caller's test.
        if (std::hypot(a, b) < gdx_Tol(MODEL_SPACE_PNT_TOL)) continue;  // on the axis
        const double angle = std::atan2(b, a);
        if (first) {
            unwrapped = lo = hi = angle, first = false;
        } else {
            // Takes the short way across the cut of atan2: from 3.0 to -3.0 the difference is
            // -6.0, which becomes about 0.28 after adding a turn.
            double step = angle - last;
            if (step > kGdxPi) step -= kGdxTwoPi;
            if (step < -kGdxPi) step += kGdxTwoPi;
            unwrapped += step;
            lo = std::min(lo, unwrapped), hi = std::max(hi, unwrapped);
        }
        last = angle;
    }
    *sweep = hi - lo < 1e-5 ? 0.0 : hi - lo;
    return 0;
}

// Also works when hi is below lo, as for a sweep that runs backwards: 3 between 4 and 2 gives 0.5.
// The two limits must differ.
double gdx__Normalise(double t, double lo, double hi) {
    const double f = (t - lo) / (hi - lo);
    return f <= kGdxEpsilon ? 0.0 : f >= 1.0 - kGdxEpsilon ? 1.0 : f;
}
}  // namespace

KXX_CODE gdx__ProjectPointRevSurf(int options, const void* surface, const double* P,
                                  double u_start, double v_start, double* point, double* u_out,
                                  double* v_out, int* done) {
    const auto* s = static_cast<const gdx_rev_surf*>(surface);
    *done = 0;
    double z[3];
    // An axis vector that cannot be brought to unit length leaves no axis to revolve about.
    if (const KXX_CODE rc = mth_UnitizeVector(3, s->revolve_vec, z))
        return mpm__SetError(0, GDX_DEGEN_SURFACE, MPM_ERROR);
    double sweep = 0.0;
    if (const KXX_CODE rc = gdx__GeneratrixSweep(s, z, &sweep)) return rc;
    const double atol = gdx_Tol(ANGLE_TOL);
    if (!(std::fabs(sweep) <= atol || std::fabs(sweep - kGdxTwoPi) <= atol ||
          std::fabs(sweep + kGdxTwoPi) <= atol))
        return 0;
    *done = 1;
    // The direction of the generating curve at the start angle.
    double ref[3], foot[3], d = 0.0;
    // The reference point must lie off the axis to give a direction. If the curve's middle does
    // not, the point at 0.7 is tried, and if both fail the surface is refused.
    for (const double at : {0.5, 0.7}) {
        if (const KXX_CODE rc = gdx_EvalRevSurfPnt(GDX_EVAL_NORMALISED, s, at, 0.0, ref)) return rc;
        mth_GetVectorRadPoint(s->revolve_pnt, z, ref, &d, foot);
        if (!(d < gdx_Tol(MODEL_SPACE_PNT_TOL))) break;
    }
    if (d < gdx_Tol(MODEL_SPACE_PNT_TOL))
        return mpm__SetError(0, GDX_CURVE_POINT_ON_REV_AXIS, MPM_ERROR);
    double x[3], y[3], m[12], local[3];
    mth_SubtractVector(3, ref, foot, x);
    if (const KXX_CODE rc = mth_UnitizeVector(3, x, x)) return rc;
    mth_CrossVector(z, x, y);
    // The origin is on the axis and x points to the generating curve at the start angle, so the
    // angle of (local[0], local[1]) counts from the start of the sweep.
    if (const KXX_CODE rc = mth_MatrixGlobalToLocalSys(0, x, y, z, s->revolve_pnt, m)) return rc;
    if (const KXX_CODE rc = mth_TransformPoint(0, P, m, local)) return rc;
    const double span = s->end_angle - s->start_angle;
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, s->gen_curve, range)) return rc;
    if (options & GDX_EVAL_NORMALISED) {
        // Normalised starts: fractions of the curve's range and of the sweep.
        u_start = gdx__FromNormalised(u_start, range[0], range[1]);
        v_start = gdx__FromNormalised(v_start, s->start_angle, s->end_angle);
    }
    double v;
    if (std::fabs(local[0]) <= 1e-13 && std::fabs(local[1]) <= 1e-13) {
        v = v_start;  // on the axis every angle is as near
    } else {
        double theta = 0.0;
        int flag = 0;
        mth_GetAngle2DPoint(0, local, &theta, &flag);
        // Outside the sweep the nearer edge wins: with a span of 3.14, theta = 5.5 is 0.78 short
        // of a full turn and goes to 0, while 4.0 goes to the span.
        if (theta > span) theta = std::fabs(theta - kGdxTwoPi) < std::fabs(theta - span) ? 0.0 : span;
        v = s->start_angle + theta;
    }
    // This also confines a v_start taken over from the caller. The min and max are there because
    // the end angle may be below the start angle, and std::clamp needs ordered limits.
    v = std::clamp(v, std::min(s->start_angle, s->end_angle), std::max(s->start_angle, s->end_angle));
    // Turned back by v, P lies in the half-plane of the stored generating curve.
    double turn[12], Q[3];
    // The turn is by the whole of v, start angle included, because gen_curve is stored at angle 0
    // and not at the start of the sweep.
    gdx_CreateMatrixFromAxisAngle(0, s->revolve_pnt, z, -v, turn);
    mth_TransformPoint(0, P, turn, Q);
    // A start outside the curve's range is not passed on: the call then gets 0.0 together with
    // option 0x40. A NaN start counts as outside too.
    const bool start_inside = u_start >= range[0] && u_start <= range[1];
    double cfoot[3], u = start_inside ? u_start : 0.0;
    KXX_CODE rc = gdx_ProjectPointCurve(start_inside ? 0 : 0x40, s->gen_curve, Q,
                                        start_inside ? u_start : 0.0, 20, cfoot, &u);
    // Without convergence the caller's start stands in for the foot, and the clamp below brings it
    // into range: 12 on [0, 10] becomes 10.
    if (rc == GDX_NOCONVERGE)
        u = u_start;
    else if (rc != 0)
        return rc;
    u = std::clamp(u, range[0], range[1]);
    // cfoot belongs to the turned-back point Q, so the answer is evaluated on the surface itself
    // at the final u and v.
    if (const KXX_CODE rc2 = gdx__EvalSurfacePnt(0, surface, u, v, point)) return rc2;
    // Converted only after the evaluation, which takes natural parameters.
    if (options & GDX_EVAL_NORMALISED) {
        u = gdx__Normalise(u, range[0], range[1]);
        v = gdx__Normalise(v, s->start_angle, s->end_angle);
    }
    *u_out = u, *v_out = v;
    return 0;
}
