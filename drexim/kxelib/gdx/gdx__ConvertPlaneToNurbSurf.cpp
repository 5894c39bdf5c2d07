/*
 * Converts a bounded plane by evaluating its four corners, with the first parameter running
 * fastest, and building the patch from them and the plane's equation.
 */
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// The bilinear patch through the plane's four corners.
KXX_CODE gdx__ConvertPlaneToNurbSurf(int options, const gdx_plane* s, int model, GDX_OUT* out) {
    double corners[4][3];
    const double at[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int k = 0; k < 4; ++k)
        if (const KXX_CODE rc =
                gdx_EvalPlanePnt(GDX_EVAL_NORMALISED, s, at[k][0], at[k][1], corners[k]))
            return rc;
    double coeffs[4];
    // The normal must have unit length before the dot product, so that the fourth coefficient is
    // the distance from the origin: normal (0, 0, 2) and centre (0, 0, 5) give 0, 0, 1, 5.
    mth_UnitizeVector(3, s->axis_vec, coeffs);
    coeffs[3] = mth_DotVector(3, coeffs, s->center);
    GDX_OUT made{};
    const KXX_CODE rc = gdx__BoundedPlaneToNurbSurf(
        GDX_PLANE_CORNERS | (options & GDX_CONVERT_ENTER), model, coeffs, &corners[0][0], &made);
    return gdx__FinishConversion(options, rc, 0, made, s->hdr.orig_db_ptr, false, out);
}
