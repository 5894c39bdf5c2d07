#include <cmath>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

// A piece of a base curve in its base's direction: reversed where the trim runs against it. A
// reversed arc or conic piece has no form of its own kind and comes in NURBS form.
KXX_CODE gdx__DeliverTrimPiece(int options, void* piece, bool reverse, int model, GDX_OUT* out) {
    if (!reverse) return gdx__Deliver(options, piece, out);
    if (gdx__EntityTF(piece) != GDX_NURB_CURVE_TF) {
        GDX_OUT nurbs{};
        const KXX_CODE rc = gdx__ConvertCurveToNurbCurve(0, piece, model, 0.0, 0, 0, &nurbs);
        gdx__Discard(piece);
        if (rc != 0) return rc;
        piece = nurbs.entity;
    }
    auto* c = static_cast<gdx_nurb_curve*>(piece);
    gdx__ReverseNurbCurveParm(c->knots, c->num_of_knots, c->degree, c->ctrl_pts, c->num_of_ctrl_pts,
                              4, nullptr, 0, c->bounds);
    return gdx__Deliver(options, c, out);
}

// The piece of the base curve from t0 to t1 in the trim's direction, as a curve of the base's
// kind (a NURBS curve for polylines and splines); a trim of a trim is one trim on the inner base.
KXX_CODE gdx__ConvertTrimCurveToCurve(int options, MDA_PTR base, double t0, double t1, int sense,
                                      int model, GDX_OUT* out) {
    // The workers' range tests are comparisons, which a NaN end passes; on a closed base it
    // would become an arc or conic of NaN angles.
    if (std::isnan(t0) || std::isnan(t1)) return mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, base);
    int type = 0, form = 0;
    mda_ReadTypeForm(base, &type, &form);
    switch (ddf_MakeTF(type, form)) {
        case GDX_ARC_TF:
            return gdx__ConvertTrimArcToArc(options, base, t0, t1, sense, model, out);
        case GDX_CONIC_TF:
            return gdx__ConvertTrimConicToConic(options, base, t0, t1, sense, model, out);
        case GDX_NURB_CURVE_TF:
            return gdx__ConvertTrimNurbToNurbCurve(options, base, t0, t1, sense, model, out);
        case GDX_COMP_CURVE_TF:
            return gdx__ConvertTrimCompToCompCrv(options, base, t0, t1, sense, model, out);
        case GDX_TRIM_CURVE_TF:
            return gdx__ConvertTrimTcToTc(options, base, t0, t1, sense, model, out);
        case GDX_POLYLINE_TF:
            return gdx__ConvertTrimPolyToPolyline(options, base, t0, t1, sense, model, out);
        case GDX_SPLINE_CURVE_TF:
            return gdx__ConvertTrimSplToSplineCrv(options, base, t0, t1, sense, model, out);
        case GDX_OFFSET_CURVE_TF:
            return gdx__ConvertTrimOffToOffsetCrv(options, base, t0, t1, sense, model, out);
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
