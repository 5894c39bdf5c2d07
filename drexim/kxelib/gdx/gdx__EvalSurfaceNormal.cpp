#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The u (or v) tangent a little towards the far end of the other direction: at a pole or along a
// collapsed edge the tangent itself vanishes, the one next to it does not.
KXX_CODE gdx__NearbyTangent(int options, const void* surface, double u, double v, bool in_u,
                            double* tangent) {
    double b[4] = {0.0, 1.0, 0.0, 1.0};
    if (!(options & GDX_EVAL_NORMALISED))
        if (const KXX_CODE rc = gdx__GetSurfPBounds(0, surface, b)) return rc;
    // Step in the other direction from the one whose tangent is wanted.
    const double lo = in_u ? b[2] : b[0], hi = in_u ? b[3] : b[1], t = in_u ? v : u;
    const double step = t - lo > hi - t ? -(t - lo) * 1e-4 : (hi - t) * 1e-4;
    double d[kGdxOrder1Doubles];
    const KXX_CODE rc = in_u ? gdx__EvalSurfaceDerivs(options, surface, u, v + step, 1, d)
                             : gdx__EvalSurfaceDerivs(options, surface, u + step, v, 1, d);
    if (rc) return rc;
    const double* e = in_u ? gdx_SurfDeriv(d, 1, 0) : gdx_SurfDeriv(d, 0, 1);
    std::copy(e, e + 3, tangent);
    return 0;
}
}  // namespace

KXX_CODE gdx__EvalSurfaceNormal(int options, const void* surface, double u, double v,
                                double* normal) {
    const bool normalised = (options & GDX_EVAL_NORMALISED) != 0;
    const double turn = normalised ? kGdxTwoPi : 1.0;
    double n[3];
    switch (gdx__EntityTF(surface)) {
        case GDX_PLANE_TF:
            std::copy_n(static_cast<const gdx_plane*>(surface)->axis_vec, 3, n);
            break;
        case GDX_CYLINDER_TF: {
            const GdxFrame f(static_cast<const gdx_cylinder*>(surface));
            double s, c;
            mth_GetAngleSinCos(u * turn, &s, &c);
            gdx__Combine(n, c, f.X, s, f.Y);
            break;
        }
        case GDX_CONE_TF: {
            const auto* cone = static_cast<const gdx_cone*>(surface);
            const GdxFrame f(cone);
            double s, c;
            mth_GetAngleSinCos(u * turn, &s, &c);
            const double t = std::tan(cone->angle);
            gdx__Combine(n, c, f.X, s, f.Y, -t, f.Z);
            // Beyond the apex the side faces the other way.
            if (cone->radius + v * t < 0.0)
                for (double& x : n) x = -x;
            break;
        }
        case GDX_SPHERE_TF: {
            double p[3];
            if (const KXX_CODE rc = gdx__EvalSurfaceDerivs(options, surface, u, v, 0, p)) return rc;
            mth_SubtractVector(3, p, static_cast<const gdx_sphere*>(surface)->center, n);
            break;
        }
        case GDX_TORUS_TF: {
            const GdxFrame f(static_cast<const gdx_torus*>(surface));
            double su, cu, sv, cv, ring[3];
            mth_GetAngleSinCos(u * turn, &su, &cu);
            mth_GetAngleSinCos(v * turn, &sv, &cv);
            gdx__Combine(ring, cv, f.X, -sv, f.Y);
            gdx__Combine(n, cu, ring, su, f.Z);
            break;
        }
        default: {
            double d[kGdxOrder1Doubles];
            if (const KXX_CODE rc = gdx__EvalSurfaceDerivs(options, surface, u, v, 1, d)) return rc;
            double su[3], sv[3];
            std::copy_n(gdx_SurfDeriv(d, 1, 0), 3, su);
            std::copy_n(gdx_SurfDeriv(d, 0, 1), 3, sv);
            mth_CrossVector(su, sv, n);
            if (mth_UnitizeVector(3, n, n) == 0) {
                std::copy_n(n, 3, normal);
                return 0;
            }
            const double mu = mth_GetVectorMag(3, su), mv = mth_GetVectorMag(3, sv);
            if (mu < 1e-13 || mu <= mv)
                if (const KXX_CODE rc = gdx__NearbyTangent(options, surface, u, v, true, su))
                    return rc;
            if (mv < 1e-13 || mv <= mu)
                if (const KXX_CODE rc = gdx__NearbyTangent(options, surface, u, v, false, sv))
                    return rc;
            mth_UnitizeVector(3, su, su);
            mth_UnitizeVector(3, sv, sv);
            mth_CrossVector(su, sv, n);
            break;
        }
    }
    const KXX_CODE degenerate = mth_UnitizeVector(3, n, normal);
    if (degenerate != 0) return mpm__SetError(0, GDX_DEGEN_PARM, MPM_ERROR);
    return 0;
}
