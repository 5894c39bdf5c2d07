/*
 * Turns a NURBS curve into the kind of curve its recorded form code names. The record is checked
 * and its form read under a lock, which is closed before a builder is chosen, since the builders
 * take the handle. Conic forms can fall back to an arc, a polyline, a spline or a plain copy,
 * while a composite form is broken up only when the cusp search reports more than one break.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
// Knots that fall back, are not numbers or leave no domain send the analysis and the degree
// reduction past the record's arrays.
bool KnotsRise(const gdx_nurb_curve* c) {
    const double* U = c->knots;
    // The domain must have length: with degree 3, 4 control points and knots 0 0 0 0 1 1 1 1, it
    // runs from U[3] = 0 to U[4] = 1.
    if (!(U[c->degree] < U[c->num_of_ctrl_pts])) return false;
    // Equal neighbours pass, as repeated knots are normal. The negated comparison also refuses a
    // NaN, which a plain "less than" test would let through.
    for (int i = 1; i < c->num_of_knots; ++i)
        if (!(U[i] >= U[i - 1])) return false;
    return true;
}
// Trusts the form code and goes to the builder it names.
KXX_CODE ConvertNurbCurveToCurveBody(int options, MDA_PTR curve, int model, double tol,
                                     GDX_OUT* result) {
    if (!gdx__IsGdxModel(model)) return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    int form = 0, rational = 0;
    {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
        // Another kind read as a NURBS record would be read past its end.
        if (lock.tf() != GDX_NURB_CURVE_TF)
            return lock.close(mpm__SetError(0, GDX_ENTITY_NOT_NURBS, MPM_ERROR));
        // The counts are checked first because KnotsRise uses them as indices into the knot array.
        if (!gdx__NurbCurveCountsAgree(lock.as<gdx_nurb_curve>()) ||
            !KnotsRise(lock.as<gdx_nurb_curve>()))
            return lock.close(mpm__SetError(0, GDX_BADDATA, MPM_ERROR));
        form = lock.as<gdx_nurb_curve>()->type;
        rational = lock.as<gdx_nurb_curve>()->rational;
        if (const KXX_CODE rc = lock.close(0)) return rc;
    }
    switch (form) {
        case GDX_NURB_GENERAL:
        case GDX_NURB_OFFSET:
            return gdx__NurbCurveToCurve(options, curve, tol, model, result);
        case GDX_NURB_LINE:
        case GDX_NURB_POINT:
            return gdx__NurbCurveToPolyline(options, model, curve, result);
        case GDX_NURB_CIRCLE:
            return gdx__NurbCurveToArc(options, model, curve, result);
        case GDX_NURB_ELLIPSE:
        case GDX_NURB_PARABOLA:
        case GDX_NURB_HYPERBOLA: {
            int cls = GDX_CONIC_NONE;
            const KXX_CODE rc = gdx__NurbCurveToConic(options, model, curve, &cls, result);
            // Only this rejection leads on to the fallbacks; success and other errors are returned
            // as they are.
            if (rc != GDX_INVALIDNURBCONIC) return rc;
            if (cls == GDX_CONIC_CIRCLE) return gdx__NurbCurveToArc(options, model, curve, result);
            if (cls == GDX_CONIC_LINE || cls == GDX_CONIC_POINT)
                return gdx__NurbCurveToPolyline(options, model, curve, result);
            if ((options & GDX_RECOGNISE_SPLINE) && !rational)
                return gdx_NurbCurveToParmSpl(options, model, curve, tol, result);
            return gdx__NurbCurveCopy(options, curve, model, result);
        }
        case GDX_NURB_COMPOSITE: {
            int breaks = 0, degree = 0;
            {
                GdxLock lock;
                if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
                degree = lock.as<gdx_nurb_curve>()->degree;
                double* list = nullptr;
                KXX_CODE rc = 0;
                // Degree 1 skips the search, so breaks stays 0 and the curve is copied whole.
                if (degree > 1)
                    rc = gdx_LocateNurbCurveCusps(0, lock.as<gdx_nurb_curve>(), tol, &list, &breaks);
                // Only the number of breaks matters here, so the list is freed at once, also after
                // a failed search.
                std::free(list);
                if (const KXX_CODE r = lock.close(rc)) return r;
            }
            if (breaks > 1) return gdx__NurbCurveToComposite(options, curve, tol, model, result);
            return gdx__NurbCurveCopy(options, curve, model, result);
        }
        default:
            return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);
    }
}
}  // namespace

KXX_CODE gdx_ConvertNurbCurveToCurve(int options, MDA_PTR curve, int model, double tol,
                                     GDX_OUT* result) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ConvertNurbCurveToCurveBody(options, curve, model, tol, result);
    });
}
