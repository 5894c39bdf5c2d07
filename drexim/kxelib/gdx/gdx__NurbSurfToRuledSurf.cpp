/*
 * Rebuilds a NURBS surface of degree 1 in at least one direction as a ruled surface between the
 * curves recognised at its two ends, gathering failures in rc so that one exit cleans up.
 */
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_recog_int.h"

KXX_CODE gdx__NurbSurfToRuledSurf(int options, int model, MDA_PTR surface, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_nurb_surf>();
    if (s->u_degree != 1 && s->v_degree != 1)
        return lock.close(gdx__NotOfForm(options, GDX_NURBNOTRULED));
    MDA_PTR first = 0, second = 0;
    KXX_CODE rc = gdx__RecogCurveAtEnd(options, s, model, 0, &first);
    if (rc == 0) rc = gdx__RecogCurveAtEnd(options, s, model, 1, &second);
    void* e = nullptr;
    if (rc == 0) rc = mda_MallocEntity2(0, model, GDX_RULED_SURF_TF, &e);
    if (rc == 0) {
        auto* r = static_cast<gdx_ruled_surf*>(e);
        mda_SetOrigDbptr(1, r, s->hdr.orig_db_ptr);
        r->end_flag = 0, r->first_curve = first, r->second_curve = second;
        rc = gdx__RecogDeliverSurface(options, e, {first, second}, out);
        // The delivery call has been handed both curves, so whatever it returned, the loop below
        // must find nothing to delete.
        first = second = 0;
    }
    for (const MDA_PTR c : {first, second})
        if (c != 0) gdx_DeleteEntity(0, c);
    return lock.close(rc);
}
