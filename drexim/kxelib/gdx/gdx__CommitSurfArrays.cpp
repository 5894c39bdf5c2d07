/*
 * Passes the knot and control point arrays to the surface through gdx__AdoptBlock.
 */
#include "kxelib/gdx/gdx_surface_int.h"

void gdx__CommitSurfArrays(gdx_nurb_surf* s, GdxSurfArrays* a) {
    gdx__AdoptBlock(s, a->u_knots, s->u_knots, false);
    gdx__AdoptBlock(s, a->v_knots, s->v_knots, false);
    gdx__AdoptBlock(s, a->ctrl_pts, s->ctrl_pts, true);
}
