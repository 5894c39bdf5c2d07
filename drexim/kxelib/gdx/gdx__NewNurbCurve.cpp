/*
 * Allocates a curve entity with knot and homogeneous control point arrays sized from degree and
 * point count; their values are left to the caller.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__NewNurbCurve(int model, int degree, int num_ctrl_pts, gdx_nurb_curve** curve) {
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_NURB_CURVE_TF, &e)) return rc;
    auto* c = static_cast<gdx_nurb_curve*>(e);
    c->degree = degree;
    c->order = degree + 1;
    c->num_of_ctrl_pts = num_ctrl_pts;
    // Degree 2 with 5 control points takes 8 knots.
    c->num_of_knots = num_ctrl_pts + degree + 1;
    KXX_CODE rc = mda_Malloc(0, c, sizeof(double) * c->num_of_knots, &c->knots);
    if (rc == 0) rc = mda_Malloc(0, c, sizeof(double) * 4 * num_ctrl_pts, &c->ctrl_pts);
    if (rc != 0) {
        mda_FreeEntity(0, c);
        return rc;
    }
    *curve = c;
    return 0;
}
