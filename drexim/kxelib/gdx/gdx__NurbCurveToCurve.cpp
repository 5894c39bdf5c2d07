/*
 * Converts a NURBS curve to the simplest entity that fits it. The degree is first lowered in
 * place; then come, in order, a conic, a polyline, an arc, a parametric spline if asked for, a
 * composite split at breaks, and finally a plain copy. The conic and composite attempts pass on to
 * the next step only with their own code for a curve that does not fit; other errors return at
 * once.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_curvegeom_int.h"

// The duplicate of a NURBS curve, entered with option 0x1.
KXX_CODE gdx__NurbCurveCopy(int options, MDA_PTR curve, int model, GDX_OUT* result) {
    gdx_nurb_curve* copy = nullptr;
    {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
        const KXX_CODE rc = gdx__CopyNurbCurve(0, model, lock.as<gdx_nurb_curve>(), &copy);
        if (const KXX_CODE r = lock.close(rc)) {
            // When the unlock fails the copy has no taker, so it is dropped here.
            gdx__Discard(copy);
            return r;
        }
    }
    return gdx__Deliver(options, copy, result);
}

KXX_CODE gdx__NurbCurveToCurve(int options, MDA_PTR curve, double tol, int model, GDX_OUT* result) {
    int degree = 0;
    bool rational = false;
    {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
        auto* c = lock.as<gdx_nurb_curve>();
        rational = c->rational != 0;
        const int before = c->degree;
        double deviation = 0.0;
        // This changes the source curve itself. It is unlocked as modified when the degree fell,
        // so that the later steps, which lock it afresh, work on the reduced form.
        const KXX_CODE rc = gdx_ReduceCurveDegree(0, c, before - 1, tol, &deviation);
        degree = c->degree;
        if (const KXX_CODE r =
                lock.close(rc, rc == 0 && degree != before ? MDA_UNLOCK_MODIFIED : 0))
            return r;
    }
    int cls = GDX_CONIC_NONE;
    // Conics are at most quadratic, so a higher degree skips the attempt and leaves the class at
    // GDX_CONIC_NONE.
    if (degree < 3) {
        const KXX_CODE rc = gdx__NurbCurveToConic(options, model, curve, &cls, result);
        if (rc == 0) return 0;
        // After GDX_INVALIDNURBCONIC the class still steers the choice below: line and point go to
        // a polyline, circle to an arc.
        if (rc != GDX_INVALIDNURBCONIC) return rc;
    }
    if (cls == GDX_CONIC_LINE || cls == GDX_CONIC_POINT || (cls == GDX_CONIC_NONE && degree == 1)) {
        if (rational) {
            // A straight curve needs no weights: the Cartesian control points with weight 1.
            GdxLock lock;
            if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
            auto* c = lock.as<gdx_nurb_curve>();
            for (int i = 0; i < c->num_of_ctrl_pts; ++i) {
                double* P = c->ctrl_pts + 4 * i;
                if (P[3] != 1.0) P[0] /= P[3], P[1] /= P[3], P[2] /= P[3], P[3] = 1.0;
            }
            c->rational = 0;
            if (const KXX_CODE rc = lock.close(0, MDA_UNLOCK_MODIFIED)) return rc;
        }
        return gdx__NurbCurveToPolyline(options, model, curve, result);
    }
    if (cls == GDX_CONIC_CIRCLE) return gdx__NurbCurveToArc(options, model, curve, result);
    // Rational curves are kept out, as a polynomial spline carries no weights.
    if (!rational && (options & GDX_RECOGNISE_SPLINE)) {
        return gdx_NurbCurveToParmSpl(options, model, curve, tol, result);
    }
    if (degree > 1) {
        // Split at the breaks, when there are any; a failed search counts as none.
        int breaks = 0;
        {
            GdxLock lock;
            double* list = nullptr;
            if (lock.lock(0, curve) == 0 &&
                gdx_LocateNurbCurveCusps(0, lock.as<gdx_nurb_curve>(), tol, &list, &breaks) != 0)
                breaks = 0;
            std::free(list);
        }
        // The count may include breaks at the curve's ends, which cut nothing; the composite step
        // then answers GDX_NURBNOTCOMPOSITE and the copy below takes over.
        if (breaks > 0) {
            const KXX_CODE rc = gdx__NurbCurveToComposite(options, curve, tol, model, result);
            if (rc != GDX_NURBNOTCOMPOSITE) return rc;
        }
    }
    return gdx__NurbCurveCopy(options, curve, model, result);
}
