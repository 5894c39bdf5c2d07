#include "kxelib/gdx/gdx_surface_int.h"

namespace {
void gdx__SetRect(double* b, double u0, double u1, double v0, double v1) {
    b[0] = u0, b[1] = u1, b[2] = v0, b[3] = v1;
}
}  // namespace

KXX_CODE gdx__GetSurfPBounds(int /*options*/, const void* surface, double* b) {
    constexpr double kMax = kGdxUnbounded;
    switch (gdx__EntityTF(surface)) {
        case GDX_NURB_SURF_TF: {
            const auto* s = static_cast<const gdx_nurb_surf*>(surface);
            gdx__SetRect(b, s->u_bounds[0], s->u_bounds[1], s->v_bounds[0], s->v_bounds[1]);
            return 0;
        }
        case GDX_SPLINE_SURF_TF: {
            const auto* s = static_cast<const gdx_spline_surf*>(surface);
            gdx__SetRect(b, s->ubrkpt[0], s->ubrkpt[s->nusegs], s->vbrkpt[0], s->vbrkpt[s->nvsegs]);
            return 0;
        }
        case GDX_RULED_SURF_TF:
            gdx__SetRect(b, 0.0, 1.0, 0.0, 1.0);
            return 0;
        case GDX_REV_SURF_TF: {
            const auto* s = static_cast<const gdx_rev_surf*>(surface);
            double range[2];
            if (const KXX_CODE rc = gdx_GetCurvePBounds(0, s->gen_curve, range)) return rc;
            gdx__SetRect(b, range[0], range[1], s->start_angle, s->end_angle);
            return 0;
        }
        case GDX_EXT_SURF_TF: {
            const auto* s = static_cast<const gdx_ext_surf*>(surface);
            if (s->v_parm > 0.0) {
                gdx__SetRect(b, 0.0, 1.0, 0.0, s->v_parm);
                return 0;
            }
            double range[2];
            if (const KXX_CODE rc = gdx_GetCurvePBounds(0, s->gen_curve, range)) return rc;
            gdx__SetRect(b, range[0], range[1], -kMax, kMax);
            return 0;
        }
        case GDX_PLANE_TF: {
            const auto* s = static_cast<const gdx_plane*>(surface);
            if (s->u_parm < 0.0)
                gdx__SetRect(b, -kMax, kMax, -kMax, kMax);
            else
                gdx__SetRect(b, 0.0, s->u_parm, 0.0, s->v_parm);
            return 0;
        }
        case GDX_CYLINDER_TF:
        case GDX_CONE_TF: {
            const double top = gdx__EntityTF(surface) == GDX_CYLINDER_TF
                                   ? static_cast<const gdx_cylinder*>(surface)->top_parm
                                   : static_cast<const gdx_cone*>(surface)->top_parm;
            if (top < 0.0)
                gdx__SetRect(b, 0.0, kGdxTwoPi, -kMax, kMax);
            else
                gdx__SetRect(b, 0.0, kGdxTwoPi, 0.0, top);
            return 0;
        }
        case GDX_SPHERE_TF:
            gdx__SetRect(b, 0.0, kGdxTwoPi, -kGdxHalfPi, kGdxHalfPi);
            return 0;
        case GDX_TORUS_TF:
            gdx__SetRect(b, 0.0, kGdxTwoPi, 0.0, kGdxTwoPi);
            return 0;
        case GDX_OFFSET_SURF_TF:
            return gdx_GetSurfPBounds(0, static_cast<const gdx_offset_surf*>(surface)->surface, b);
        case GDX_RECT_TRIM_SURF_TF: {
            const auto* s = static_cast<const gdx_rect_trim_surf*>(surface);
            int uc = 0, vc = 0;
            double base[4];
            if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, s->surface, &uc, &vc)) return rc;
            if (const KXX_CODE rc = gdx_GetSurfPBounds(0, s->surface, base)) return rc;
            const double ue[2] = {s->u0, s->u1}, ve[2] = {s->v0, s->v1};
            double du = 0.0, dv = 0.0;
            gdx__ConvertParmToTrimParm(0, s->u1, uc, s->u_sense, ue, base, &du);
            gdx__ConvertParmToTrimParm(0, s->v1, vc, s->v_sense, ve, base + 2, &dv);
            gdx__SetRect(b, 0.0, du, 0.0, dv);
            return 0;
        }
        default:
            return mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
}
