/*
 * Cuts the piece between two parameters out of a curve of whatever kind, by handing the work to
 * the extractor for its type. The model is checked first, then the type and form read from the
 * entity pick the branch; trims are handled by the local helper, the other kinds by routines of
 * their own. The result comes back through the GDX_OUT record and errors as the return code. The
 * tolerance reaches just the NURBS, spline, polyline and composite extractors.
 */
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

namespace {

// A piece of a trim curve is a copy of the trim on a copy of its base, its ends mapped onto the
// base; on a closed base the piece may run over the seam.
KXX_CODE ExtractTrimPiece(int options, const gdx_trim_curve* trim, int model, double t0, double t1,
                          GDX_OUT* out) {
    void* memory = nullptr;
    if (const KXX_CODE rc =
            mda_CopyEntity2(0, model, nullptr, const_cast<gdx_trim_curve*>(trim), &memory))
        return rc;
    auto* copy = static_cast<gdx_trim_curve*>(memory);
    double range[2];
    int closed = 0;
    KXX_CODE rc = gdx_GetCurvePBounds(0, trim->curve, range);
    if (rc == 0) rc = gdx_GetCurveClosure(0, trim->curve, &closed);
    if (rc == 0) {
        // Both conversions need the trim's old ends, so these are taken from the source before the
        // copy's t0 and t1 are written over.
        const double ends[2] = {trim->t0, trim->t1};
        rc = gdx__ConvertTrimParmToParm(0, t0, closed, trim->sense, ends, range, &copy->t0);
        if (rc == 0)
            rc = gdx__ConvertTrimParmToParm(0, t1, closed, trim->sense, ends, range, &copy->t1);
    }
    // With GDX_CONVERT_ENTER the piece is entered and returned as db_ptr; otherwise the caller
    // gets the bare entity. A failed entry skips the else branch and reaches the free below, as
    // does a failed conversion.
    if (rc == 0 && (options & GDX_CONVERT_ENTER)) {
        rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, copy, &out->db_ptr);
        if (rc == 0) return 0;
    } else if (rc == 0) {
        out->entity = copy;
        return 0;
    }
    gdx_FreeEntity(0, copy);
    return rc;
}

}  // namespace

// The range is passed on as given, without comparing t0 and t1, so an empty or decreasing range is
// for the chosen extractor to judge.
KXX_CODE gdx__ExtractSubCurveFromCurve(int options, const void* curve, int model, double t0,
                                       double t1, double tol, GDX_OUT* out) {
    if (!gdx__IsGdxModel(model)) return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    switch (gdx__EntityTF(curve)) {
        case GDX_CONIC_TF:
            return gdx__ExtractConicSubCurve(options, static_cast<const gdx_conic*>(curve), model,
                                             t0, t1, out);
        case GDX_NURB_CURVE_TF:
            return gdx_ExtractSubCurve(options, model, static_cast<const gdx_nurb_curve*>(curve),
                                       t0, t1, tol, out);
        case GDX_ARC_TF:
            return gdx__ExtractArcSubCurve(options, static_cast<const gdx_arc*>(curve), model, t0,
                                           t1, out);
        case GDX_SPLINE_CURVE_TF:
            return gdx__ExtractParmSplSubCurve(options, static_cast<const gdx_spline_curve*>(curve),
                                               model, t0, t1, tol, out);
        case GDX_POLYLINE_TF:
            return gdx__ExtractPolylineSubCurve(options, static_cast<const gdx_polyline*>(curve),
                                                model, t0, t1, tol, out);
        case GDX_COMP_CURVE_TF:
            return gdx__ExtractCompCurveSubCurve(options, static_cast<const gdx_comp_curve*>(curve),
                                                 model, t0, t1, tol, out);
        case GDX_OFFSET_CURVE_TF:
            return gdx__ExtractOffsetCurveSubCurve(
                options, static_cast<const gdx_offset_curve*>(curve), model, t0, t1, out);
        case GDX_TRIM_CURVE_TF:
            return ExtractTrimPiece(options, static_cast<const gdx_trim_curve*>(curve), model, t0,
                                    t1, out);
        default:
            return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);
    }
}
