/*
 * Looks up the kind of the curve and hands the same normal, distance and range to the tessellator
 * for that kind, whose code goes straight back to the caller. Composites come back here for each
 * member in range, and offset curves may for their base, so nested curves are resolved by
 * recursion. Trimmed curves are converted to a temporary curve first.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_curvegeom.h"

// The offset of a curve of any kind over [t0, t1] of its parameter.
KXX_CODE gdx__ApproxOffsetCurve(int options, const void* base, const double* N, double d,
                                double t0, double t1) {
    switch (gdx__EntityTF(base)) {
        case GDX_CONIC_TF:
            return gdx__ApproxOffsetConic(options, static_cast<const gdx_conic*>(base), N, d, t0, t1);
        case GDX_NURB_CURVE_TF:
            return gdx__ApproxOffsetNurbCurve(options, static_cast<const gdx_nurb_curve*>(base), N, d,
                                              t0, t1);
        case GDX_ARC_TF:
            return gdx__ApproxOffsetArc(options, static_cast<const gdx_arc*>(base), N, d, t0, t1);
        case GDX_SPLINE_CURVE_TF:
            return gdx__ApproxOffsetParmSplCurve(options, static_cast<const gdx_spline_curve*>(base),
                                                 N, d, t0, t1);
        case GDX_POLYLINE_TF:
            return gdx__ApproxOffsetPolyline(options, static_cast<const gdx_polyline*>(base), N, d,
                                             t0, t1);
        case GDX_COMP_CURVE_TF:
            return gdx__ApproxOffsetComposite(options, static_cast<const gdx_comp_curve*>(base), N, d,
                                              t0, t1);
        case GDX_OFFSET_CURVE_TF:
            return gdx__ApproxOffsetOffsetCurve(options, static_cast<const gdx_offset_curve*>(base),
                                                N, d, t0, t1);
        case GDX_TRIM_CURVE_TF: {
            const auto* trim = static_cast<const gdx_trim_curve*>(base);
            GDX_OUT piece{};
            if (const KXX_CODE rc = gdx__ConvertTrimCurveToCurve(0, trim->curve, trim->t0, trim->t1,
                                                                 trim->sense,
                                                                 mda_PtrModel(trim->curve), &piece))
                return rc;
            // r goes in holding the range asked for, and the recursive call takes whatever r holds
            // afterwards.
            double r[2] = {t0, t1};
            gdx__GetCurvePBounds(0, piece.entity, r);
            // The result is kept rather than returned at once, so that the temporary curve is
            // freed even when its tessellation fails.
            const KXX_CODE rc = gdx__ApproxOffsetCurve(options, piece.entity, N, d, r[0], r[1]);
            // A failure to free takes precedence over the tessellation's own code.
            if (gdx_FreeEntity(0, piece.entity) != 0)
                return gdx__CleanupError("gdx__ApproxOffsetCurve", __LINE__);
            return rc;
        }
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
