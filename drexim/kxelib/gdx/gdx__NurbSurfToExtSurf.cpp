/*
 * Rebuilds a surface of degree one in some direction as an extruded surface: the curve at one end
 * becomes the generator, and the step between two corners gives the direction and length. Errors
 * are carried in rc so that one exit cleans up.
 */
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_recog_int.h"

KXX_CODE gdx__NurbSurfToExtSurf(int options, int model, MDA_PTR surface, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const auto* s = lock.as<gdx_nurb_surf>();
    if (s->u_degree != 1 && s->v_degree != 1)
        return lock.close(gdx__NotOfForm(options, GDX_NURBNOTEXTRUDED));
    MDA_PTR gen = 0;
    double P0[3], P1[3];
    KXX_CODE rc = gdx__RecogCurveAtEnd(options, s, model, 0, &gen);
    if (rc == 0) {
        gdx__RecogPoint(s, s->u_bounds[0], s->v_bounds[0], P0);
        if (gdx__RecogStraightInV(s))
            gdx__RecogPoint(s, s->u_bounds[0], s->v_bounds[1], P1);
        else
            gdx__RecogPoint(s, s->u_bounds[1], s->v_bounds[0], P1);
    }
    void* e = nullptr;
    if (rc == 0) rc = mda_MallocEntity2(0, model, GDX_EXT_SURF_TF, &e);
    if (rc == 0) {
        auto* x = static_cast<gdx_ext_surf*>(e);
        mda_SetOrigDbptr(1, x, s->hdr.orig_db_ptr);
        mth_SubtractVector(3, P1, P0, x->extrude_vec);
        // The length must be taken before the vector is made a unit vector.
        x->v_parm = mth_GetVectorMag(3, x->extrude_vec);
        mth_UnitizeVector(3, x->extrude_vec, x->extrude_vec);
        x->gen_curve = gen;
        rc = gdx__RecogDeliverSurface(options, e, {gen}, out);
        // The generator has been handed on with the surface, so the clean-up below must not delete
        // it.
        gen = 0;
    }
    if (gen != 0) gdx_DeleteEntity(0, gen);
    return lock.close(rc);
}
