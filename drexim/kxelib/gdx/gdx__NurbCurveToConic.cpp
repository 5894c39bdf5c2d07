/*
 * Turns a NURBS curve into a conic entity: its parameters are read under the lock, then the conic
 * is built and delivered with the source's original pointer.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__NurbCurveToConic(int options, int model, MDA_PTR curve, int* cls, GDX_OUT* result) {
    double centre[3], u[3], v[3], a = 0, b = 0, t0 = 0, t1 = 0;
    MDA_PTR orig = 0;
    {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
        orig = static_cast<const MDA_ENTITY_HEADER*>(lock.get())->orig_db_ptr;
        // The class goes straight to the caller's cls, which gdx__NurbCurveToCurve still reads
        // after GDX_INVALIDNURBCONIC.
        const KXX_CODE rc = gdx__ConicParametersFromNurb(lock.as<gdx_nurb_curve>(), model, cls,
                                                         centre, u, v, &a, &b, &t0, &t1);
        if (const KXX_CODE r = lock.close(rc)) return r;
    }
    gdx_conic* c = nullptr;
    if (const KXX_CODE rc = gdx__ConicParamsToConic(*cls, centre, model, u, v, a, b, t0, t1, &c))
        return rc;
    mda_SetOrigDbptr(0, c, orig);
    return gdx__Deliver(options, c, result);
}
