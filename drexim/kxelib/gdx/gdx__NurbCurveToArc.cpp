/*
 * Turns a NURBS curve that traces a circle into an arc entity. The parameters are read under the
 * curve's lock, which is closed before the arc is built and delivered.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__NurbCurveToArc(int options, int model, MDA_PTR curve, GDX_OUT* result) {
    double centre[3], u[3], v[3], a = 0, b = 0, t0 = 0, t1 = 0;
    int cls = 0;
    MDA_PTR orig = 0;
    {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
        orig = static_cast<const MDA_ENTITY_HEADER*>(lock.get())->orig_db_ptr;
        KXX_CODE rc = gdx__ConicParametersFromNurb(lock.as<gdx_nurb_curve>(), model, &cls, centre,
                                                   u, v, &a, &b, &t0, &t1);
        // A circle is reported as GDX_INVALIDNURBCONIC with class circle, so that pair is the
        // success here, while a plain 0 means another conic and becomes an error.
        if (rc == 0 || (rc == GDX_INVALIDNURBCONIC && cls != GDX_CONIC_CIRCLE))
            rc = mpm__SetError(0, GDX_NURBNOTARC, MPM_ERROR);
        else if (rc == GDX_INVALIDNURBCONIC)
            rc = 0;
        if (const KXX_CODE r = lock.close(rc)) return r;
    }
    gdx_arc* arc = nullptr;
    if (const KXX_CODE rc = gdx__ConicParamsToArc(centre, model, u, v, a, t0, t1, &arc)) return rc;
    mda_SetOrigDbptr(0, arc, orig);
    return gdx__Deliver(options, arc, result);
}
