/*
 * Projects a point onto a plane, cylinder, cone, sphere or torus in closed form. The point is
 * first written as x, y, h in the surface's own frame, the switch turns these into u and v and
 * clamps them to the extents where there are such, and the foot is then evaluated from u and v so
 * that the two agree. u_out and v_out are written on success only, while point may have changed
 * when an error comes back.
 */
#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// A natural parameter as a fraction of [lo, hi], exactly 0 or 1 within the machine epsilon.
double gdx__AnalNormalised(double t, double lo, double hi) {
    const double f = (t - lo) / (hi - lo);
    if (f <= kGdxEpsilon) return 0.0;
    if (f >= 1.0 - kGdxEpsilon) return 1.0;
    return f;
}
}  // namespace

KXX_CODE gdx__ProjectPointAnalSurf(int options, const void* surface, const double* P,
                                   double* point, double* u_out, double* v_out) {
    const MDA_TF tf = gdx__EntityTF(surface);
    if (tf != GDX_PLANE_TF && tf != GDX_CYLINDER_TF && tf != GDX_CONE_TF && tf != GDX_SPHERE_TF &&
        tf != GDX_TORUS_TF)
        return mpm__SetError(0, GDX_NOT_ANAL_SURF, MPM_ERROR);
    // Every analytic record starts with centre, axis and reference direction.
    const auto* frame_of = static_cast<const gdx_plane*>(surface);
    const GdxFrame f(frame_of);
    double d[3];
    mth_SubtractVector(3, P, f.C, d);
    const double x = mth_DotVector(3, d, f.X), y = mth_DotVector(3, d, f.Y),
                 h = mth_DotVector(3, d, f.Z);
    double u = 0.0, v = 0.0;
    bool bounded = true;
    switch (tf) {
        case GDX_PLANE_TF: {
            const auto* s = static_cast<const gdx_plane*>(surface);
            u = x, v = y;
            bounded = s->u_parm > 0.0 || s->v_parm > 0.0;
            if (bounded) {
                // The inner max keeps the upper limit from falling below 0, since std::clamp needs
                // ordered limits. With u_parm 5 and v_parm 0, u stays in [0, 5] and v becomes 0.
                u = std::clamp(u, 0.0, std::max(s->u_parm, 0.0));
                v = std::clamp(v, 0.0, std::max(s->v_parm, 0.0));
            }
            break;
        }
        case GDX_CYLINDER_TF: {
            const auto* s = static_cast<const gdx_cylinder*>(surface);
            u = mth_GetAtan2(y, x), v = h;
            bounded = s->top_parm > 0.0;
            if (bounded) v = std::clamp(v, 0.0, s->top_parm);
            break;
        }
        case GDX_CONE_TF: {
            const auto* s = static_cast<const gdx_cone*>(surface);
            // The radius at height h is r + h * t, so the apex lies at h = -r / t: with r = 2 and
            // t = 0.5 that is -4.
            const double t = std::tan(s->angle), r = s->radius;
            // Beyond the apex the nearest generator is the one opposite the point's own angle.
            u = h + r / t < 0.0 ? mth_GetAtan2(-y, -x) : mth_GetAtan2(y, x);
            const double cu = std::cos(u), su = std::sin(u);
            // Two points of the generator at heights 0 and 1, so the parameter along the line is v
            // itself, the height on the axis and not the slant length.
            const double a[3] = {r * cu, r * su, 0.0}, b[3] = {(r + t) * cu, (r + t) * su, 1.0};
            const double local[3] = {x, y, h};
            double foot[3];
            mth_PointToLine(0, a, b, local, foot, &v);
            bounded = s->top_parm > 0.0;
            if (bounded) v = std::clamp(v, 0.0, s->top_parm);
            break;
        }
        case GDX_SPHERE_TF: {
            u = mth_GetAtan2(y, x);
            // Taken from |h| with the sign put back afterwards, so v stays within a quarter turn
            // either way, however mth_GetAtan2 reports negative angles.
            v = mth_GetAtan2(std::fabs(h), std::hypot(x, y));
            if (h < 0.0) v = -v;
            break;
        }
        default: {
            const auto* s = static_cast<const gdx_torus*>(surface);
            // u runs round the tube from its outermost circle, where h is 0 and the distance from
            // the axis exceeds maj_radius. v runs round the axis from X towards -Y, hence the
            // negated y.
            u = mth_GetAtan2(h, std::hypot(x, y) - s->maj_radius);
            v = mth_GetAtan2(-y, x);
            break;
        }
    }
    if (tf == GDX_PLANE_TF) {
        // A plane whose extents are 0 is unbounded too, which its evaluator does not know.
        gdx__Combine(point, 1.0, f.C, u, f.X, v, f.Y);
    } else if (const KXX_CODE rc = gdx__EvalSurfacePnt(0, surface, u, v, point)) {
        return rc;
    }
    // A surface whose sizes are not numbers has no foot to give.
    if (!std::isfinite(u) || !std::isfinite(v) || !std::isfinite(point[0]) ||
        !std::isfinite(point[1]) || !std::isfinite(point[2]))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    // An unbounded surface has no range to divide by, so its natural parameters are returned even
    // when normalised ones were asked for.
    if ((options & GDX_EVAL_NORMALISED) && bounded) {
        double b[4];
        if (const KXX_CODE rc = gdx__GetSurfPBounds(0, surface, b)) return rc;
        u = gdx__AnalNormalised(u, b[0], b[1]);
        v = gdx__AnalNormalised(v, b[2], b[3]);
    }
    *u_out = u, *v_out = v;
    return 0;
}
