#include "kxelib/gdx/gdx_parmspace_int.h"

// Settles the (u, v) of a curve point on a pole edge or a seam of a NURBS surface the caller
// holds: the poles are the caller's, the bounds and closure the entity's own.
KXX_CODE gdx__ModelToParmBndyUtility(int options, int /*model*/, gdx_nurb_surf* surface, double* u,
                                     double* v, const double* dir, double ref_u, double ref_v,
                                     int pole_bits) {
    GdxBndyFrame f;
    f.options = options;
    f.surface = surface->hdr.db_ptr, f.pd_bits = pole_bits;
    for (int k = 0; k < 4; ++k) f.pole_flags[k] = (pole_bits >> k) & 1;
    f.b[0] = surface->u_bounds[0], f.b[1] = surface->u_bounds[1];
    f.b[2] = surface->v_bounds[0], f.b[3] = surface->v_bounds[1];
    f.u_closed = surface->u_closed, f.v_closed = surface->v_closed;
    f.pole_value = [&](int edge, const double* d, double* value) {
        return gdx__ParmValueAtPoleNurbSurf(0, surface, edge, d, value);
    };
    f.to_parm = [&](double pu, double pv, const double* w, double* duv) {
        return gdx__ModVecNurbSurfToParmVec(0, surface, pu, pv, w, duv);
    };
    return gdx__SettleBndyValue(f, u, v, dir, ref_u, ref_v);
}
