/*
 * Evaluates the surface point under a face curve and returns its uv, scaled to the box when
 * normalised.
 */
#include "kxelib/gdx/gdx_loopcurve_int.h"

KXX_CODE gdx__EvalFaceSurfPnt(int options, MDA_PTR surf, const double* box, MDA_PTR curve, double t,
                              double* uv, double* point) {
    double held[2];
    if (const KXX_CODE rc =
            gdx__FaceCurveSurfPnt(options & GDX_EVAL_NORMALISED, surf, box, curve, t, held, point))
        return rc;
    if (options & GDX_EVAL_NORMALISED) {
        // In a box whose u runs from 2 to 6, a held u of 3 gives 0.25.
        uv[0] = gdx__SnapUnitParm((held[0] - box[0]) / (box[1] - box[0]));
        uv[1] = gdx__SnapUnitParm((held[1] - box[2]) / (box[3] - box[2]));
    } else {
        uv[0] = held[0], uv[1] = held[1];
    }
    return 0;
}
