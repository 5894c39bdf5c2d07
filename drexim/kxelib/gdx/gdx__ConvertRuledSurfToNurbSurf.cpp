#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// The rail's NURBS form, run the other way (on a copy of its own) when asked.
KXX_CODE CrsRail(MDA_PTR curve, int model, double tol, int passes, bool reverse, GdxNurbForm* f) {
    if (const KXX_CODE rc = f->Get(curve, model, tol, passes)) return rc;
    if (!reverse) return 0;
    if (const KXX_CODE rc = f->Own(model)) return rc;
    gdx_nurb_curve* c = f->curve();
    return gdx__ReverseNurbCurveParm(c->knots, c->num_of_knots, c->degree, c->ctrl_pts,
                                     c->num_of_ctrl_pts, 4, nullptr, 0, c->bounds);
}

// A copy of like whose every control point is the point of the degenerate rail at its middle.
KXX_CODE CrsPointRail(MDA_PTR degenerate, const gdx_nurb_curve* like, int model,
                      gdx_nurb_curve** out) {
    double r[2], point[3];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, degenerate, r)) return rc;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, degenerate, (r[0] + r[1]) * 0.5, 0, point))
        return rc;
    gdx_nurb_curve* copy = nullptr;
    if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, like, &copy)) return rc;
    GDX_OUT slot{};
    slot.entity = copy;
    gdx__PointToNurbCurve(GDX_CONVERT_POINT_IN_PLACE, model, point, &slot);
    *out = copy;
    return 0;
}
}  // namespace

// A rail that shrinks to a point becomes a point rail shaped like the other rail, so that both
// share one knot vector.
KXX_CODE gdx__ConvertRuledSurfToNurbSurf(int options, const gdx_ruled_surf* s, int model,
                                         double tol, int passes, GDX_OUT* out) {
    const double dtol = std::min(tol, gdx_Tol(MODEL_SPACE_PNT_TOL));
    const bool reverse = s->end_flag == 1;
    int deg2 = 0, deg1 = 0;
    KXX_CODE rc = gdx_CheckCurveDegenerate(0, s->second_curve, dtol, &deg2);
    if (rc == 0 && !deg2) rc = gdx_CheckCurveDegenerate(0, s->first_curve, dtol, &deg1);
    if (rc != 0) return rc;
    GdxNurbForm a, b;
    gdx_nurb_curve* point_rail = nullptr;
    const gdx_nurb_curve *first = nullptr, *second = nullptr;
    // Under the end flag the surface takes its first rail from the far end; the NURBS form turns
    // that rail round so that it keeps the surface's own (u, v).
    if (deg2) {
        rc = CrsRail(s->first_curve, model, tol, passes, reverse, &a);
        if (rc == 0) rc = CrsPointRail(s->second_curve, a.curve(), model, &point_rail);
        first = a.curve(), second = point_rail;
    } else if (deg1) {
        rc = CrsRail(s->second_curve, model, tol, passes, false, &b);
        if (rc == 0) rc = CrsPointRail(s->first_curve, b.curve(), model, &point_rail);
        first = point_rail, second = b.curve();
    } else {
        rc = CrsRail(s->first_curve, model, tol, passes, reverse, &a);
        if (rc == 0) rc = CrsRail(s->second_curve, model, tol, passes, false, &b);
        first = a.curve(), second = b.curve();
    }
    GDX_OUT made{};
    if (rc == 0)
        rc = gdx__RuledToNurbSurf(options & GDX_CONVERT_ENTER, model, first, second, tol, &made);
    if (point_rail != nullptr) mda_FreeEntity(0, point_rail);
    const KXX_CODE ca = a.Release(), cb = b.Release();
    return gdx__FinishConversion(options, rc, ca != 0 ? ca : cb, made, s->hdr.orig_db_ptr, false,
                                 out);
}
