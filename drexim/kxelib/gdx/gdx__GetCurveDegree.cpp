#include <algorithm>

#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__GetCurveDegree(int options, const void* entity, int* degree) {
    switch (gdx__EntityTF(entity)) {
        case GDX_CONIC_TF:
        case GDX_ARC_TF:
            *degree = 2;
            return 0;
        case GDX_NURB_CURVE_TF:
            *degree = static_cast<const gdx_nurb_curve*>(entity)->degree;
            return 0;
        case GDX_SPLINE_CURVE_TF:
            *degree = static_cast<const gdx_spline_curve*>(entity)->degree;
            return 0;
        case GDX_POLYLINE_TF:
            *degree = 1;
            return 0;
        case GDX_COMP_CURVE_TF: {
            const auto* c = static_cast<const gdx_comp_curve*>(entity);
            int highest = 0;
            for (int i = 0; i < c->num_of_curves; ++i) {
                int d = 0;
                if (const KXX_CODE rc = gdx_GetCurveDegree(options, c->curves[i], &d)) return rc;
                highest = std::max(highest, d);
            }
            *degree = highest;
            return 0;
        }
        case GDX_OFFSET_CURVE_TF:
            return gdx_GetCurveDegree(options, static_cast<const gdx_offset_curve*>(entity)->curve,
                                      degree);
        case GDX_TRIM_CURVE_TF:
            return gdx_GetCurveDegree(options, static_cast<const gdx_trim_curve*>(entity)->curve,
                                      degree);
        case GDX_EDGE_CURVE_TF: {
            const auto* c = static_cast<const gdx_edge_curve*>(entity);
            if (c->mod_curve != 0) return gdx_GetCurveDegree(options, c->mod_curve, degree);
            if (c->num_faces < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
            int u = 0, v = 0;
            if (const KXX_CODE rc = gdx_GetSurfaceDegree(0, c->faces[0].surf, &u, &v)) return rc;
            *degree = std::max(u, v);
            return 0;
        }
        case GDX_COMP_EDGE_CURVE_TF: {
            const auto* c = static_cast<const gdx_comp_edge_curve*>(entity);
            int highest = 0;
            for (int i = 0; i < c->num_of_edge_curves; ++i) {
                int d = 0;
                if (const KXX_CODE rc =
                        gdx_GetCurveDegree(options, c->surf_curves[i].edge_curve, &d))
                    return rc;
                highest = std::max(highest, d);
            }
            *degree = highest;
            return 0;
        }
        default:
            return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);
    }
}
