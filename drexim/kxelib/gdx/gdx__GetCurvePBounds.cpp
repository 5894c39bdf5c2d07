#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__GetCurvePBounds(int /*options*/, const void* entity, double* range) {
    switch (gdx__EntityTF(entity)) {
        case GDX_CONIC_TF: {
            const auto* c = static_cast<const gdx_conic*>(entity);
            range[0] = c->t0, range[1] = c->t1;
            return 0;
        }
        case GDX_NURB_CURVE_TF: {
            const auto* c = static_cast<const gdx_nurb_curve*>(entity);
            range[0] = c->bounds[0], range[1] = c->bounds[1];
            return 0;
        }
        case GDX_ARC_TF: {
            const auto* c = static_cast<const gdx_arc*>(entity);
            range[0] = c->start_angle, range[1] = c->end_angle;
            return 0;
        }
        case GDX_SPLINE_CURVE_TF: {
            const auto* c = static_cast<const gdx_spline_curve*>(entity);
            range[0] = c->t[0], range[1] = c->t[c->nsegs];
            return 0;
        }
        case GDX_POLYLINE_TF: {
            const auto* c = static_cast<const gdx_polyline*>(entity);
            range[0] = 0.0, range[1] = c->num_of_pnts < 1 ? 0.0 : c->num_of_pnts - 1.0;
            return 0;
        }
        case GDX_COMP_CURVE_TF:
            return gdx__GetCompCurvePBounds(0, static_cast<const gdx_comp_curve*>(entity), range);
        case GDX_OFFSET_CURVE_TF: {
            const auto* c = static_cast<const gdx_offset_curve*>(entity);
            range[0] = c->t0, range[1] = c->t1;
            return 0;
        }
        case GDX_TRIM_CURVE_TF: {
            const auto* c = static_cast<const gdx_trim_curve*>(entity);
            int closed = 0;
            double base[2];
            if (const KXX_CODE rc = gdx_GetCurveClosure(0, c->curve, &closed)) return rc;
            if (const KXX_CODE rc = gdx_GetCurvePBounds(0, c->curve, base)) return rc;
            const double ends[2] = {c->t0, c->t1};
            range[0] = 0.0;
            return gdx__ConvertParmToTrimParm(0, c->t1, closed, c->sense, ends, base, &range[1]);
        }
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
