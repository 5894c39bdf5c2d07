/*
 * Chooses the converter by the entity's type and form. Conics and arcs need no tolerance, while
 * the approximating converters receive one. A trimmed curve is first cut into a plain curve in
 * memory, and that piece is delivered directly or sent through this same function again. Anything
 * that is not a known curve is an error.
 */
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__ConvertCurveToNurbCurve(int options, void* curve, int model, double tol, int degree,
                                      int iterations, GDX_OUT* out) {
    switch (gdx__EntityTF(curve)) {
        case GDX_CONIC_TF:
            return gdx__ConicToNurbCurve(options, model, static_cast<gdx_conic*>(curve), out);
        case GDX_NURB_CURVE_TF:
            // The requested degree is used only here; the other converters do not receive it.
            return gdx__ApproxNurbCurveWithNurb(options, model, static_cast<gdx_nurb_curve*>(curve),
                                                tol, iterations, degree, out);
        case GDX_ARC_TF:
            return gdx__CircleToNurbCurve(options, model, static_cast<gdx_arc*>(curve), out);
        case GDX_SPLINE_CURVE_TF:
            return gdx__ParmSplToNurbCurve(options, model, static_cast<gdx_spline_curve*>(curve),
                                           tol, out);
        case GDX_POLYLINE_TF:
            return gdx__ConvertPolylineToNurbCurve(options, static_cast<gdx_polyline*>(curve),
                                                   model, out);
        case GDX_COMP_CURVE_TF:
            return gdx__ConvertCompToNurbCurve(options, static_cast<gdx_comp_curve*>(curve), model,
                                               tol, iterations, out);
        case GDX_TRIM_CURVE_TF: {
            // The cut is made with options 0, so the piece stays in memory and the caller's
            // options apply to the final result alone.
            const auto* trim = static_cast<gdx_trim_curve*>(curve);
            GDX_OUT piece{};
            if (const KXX_CODE rc = gdx__ConvertTrimCurveToCurve(0, trim->curve, trim->t0, trim->t1,
                                                                 trim->sense, model, &piece))
                return rc;
            // A piece already in NURBS form becomes the result itself, so it is not freed here,
            // and neither the tolerance nor the degree is applied to it.
            if (gdx__EntityTF(piece.entity) == GDX_NURB_CURVE_TF)
                return gdx__Deliver(options, piece.entity, out);
            const KXX_CODE rc = gdx__ConvertCurveToNurbCurve(options, piece.entity, model, tol,
                                                             degree, iterations, out);
            // The piece is only a stepping stone and is freed whether or not the conversion
            // succeeded. A failure to free it replaces the conversion's code.
            if (gdx_FreeEntity(0, piece.entity) != 0)
                return gdx__CleanupError("gdx__ConvertCurveToNurbCurve", 92);
            return rc;
        }
        case GDX_OFFSET_CURVE_TF:
            return gdx__ConvertOffsetToNurbCurve(options, static_cast<gdx_offset_curve*>(curve),
                                                 model, tol, iterations, out);
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
