/*
 * Allocates a NURBS surface with both knot vectors and its control net, and delivers a finished
 * one after noting the entity it came from.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__NewNurbSurf(int model, int p, int q, int nu, int nv, gdx_nurb_surf** surface) {
    *surface = nullptr;
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_NURB_SURF_TF, &e)) return rc;
    auto* s = static_cast<gdx_nurb_surf*>(e);
    s->u_degree = p, s->v_degree = q;
    s->u_order = p + 1, s->v_order = q + 1;
    s->num_of_u_ctrl_pts = nu, s->num_of_v_ctrl_pts = nv;
    s->num_of_u_knots = nu + p + 1, s->num_of_v_knots = nv + q + 1;
    // A net row runs along u with four doubles per point, so point (i, j) starts at ctrl_pts[j][4
    // * i].
    s->u_coords = 4 * nu;
    KXX_CODE rc = mda_Malloc(0, s, sizeof(double) * s->num_of_u_knots, &s->u_knots);
    if (rc == 0) rc = mda_Malloc(0, s, sizeof(double) * s->num_of_v_knots, &s->v_knots);
    if (rc == 0) rc = mda_MallocArray(0, s, sizeof(double), &s->ctrl_pts, 2, nv, 4 * nu);
    if (rc != 0) {
        mda_FreeEntity(0, s);
        return rc;
    }
    *surface = s;
    return 0;
}

KXX_CODE gdx__DeliverSurf(int options, MDA_PTR orig, gdx_nurb_surf* s, GDX_OUT* out) {
    if (orig != 0) mda_SetOrigDbptr(0, s, orig);
    // Only the enter option is passed on; other option bits stop here.
    return gdx__Deliver(options & GDX_CONVERT_ENTER, s, out);
}
