/*
 * Sets the output to 1 for a rational curve and 0 otherwise, choosing by entity type. Arcs count
 * as rational, conics too unless they are parabolas, and a NURBS curve answers by its own flag.
 * Composite, offset and trimmed curves pass the question on to the curves they hold through
 * gdx_GetCurveRationality.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__GetCurveRationality(int options, const void* entity, int* rational) {
    switch (gdx__EntityTF(entity)) {
        case GDX_CONIC_TF:
            *rational = static_cast<const gdx_conic*>(entity)->crvtyp == GDX_PARABOLA ? 0 : 1;
            return 0;
        case GDX_NURB_CURVE_TF:
            *rational = static_cast<const gdx_nurb_curve*>(entity)->rational ? 1 : 0;
            return 0;
        case GDX_ARC_TF:
            *rational = 1;
            return 0;
        case GDX_SPLINE_CURVE_TF:
        case GDX_POLYLINE_TF:
            *rational = 0;
            return 0;
        case GDX_COMP_CURVE_TF: {
            const auto* c = static_cast<const gdx_comp_curve*>(entity);
            for (int i = 0; i < c->num_of_curves; ++i) {
                if (const KXX_CODE rc = gdx_GetCurveRationality(options, c->curves[i], rational))
                    return rc;
                // One rational segment settles the answer, and the next call would overwrite it:
                // flags 0, 1, 0 must give 1.
                if (*rational) break;
            }
            return 0;
        }
        case GDX_OFFSET_CURVE_TF:
            return gdx_GetCurveRationality(
                options, static_cast<const gdx_offset_curve*>(entity)->curve, rational);
        case GDX_TRIM_CURVE_TF:
            return gdx_GetCurveRationality(
                options, static_cast<const gdx_trim_curve*>(entity)->curve, rational);
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
