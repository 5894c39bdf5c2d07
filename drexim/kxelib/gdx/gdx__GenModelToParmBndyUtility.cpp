#include "kxelib/gdx/gdx_parmspace_int.h"

// Settles the (u, v) of a curve point on a pole edge or a seam of a surface of any kind, where
// the projection alone cannot tell.
KXX_CODE gdx__GenModelToParmBndyUtility(int options, MDA_PTR surface, double* u, double* v,
                                        const double* dir, double ref_u, double ref_v,
                                        int* pole_flags) {
    int bits = 0;
    if (const KXX_CODE rc = gdx_GetSurfPoles(0, surface, &bits)) return rc;
    if (pole_flags[0] < 0)
        for (int k = 0; k < 4; ++k) pole_flags[k] = (bits >> k) & 1;
    GdxBndyFrame f;
    f.options = options, f.surface = surface, f.pd_bits = bits;
    for (int k = 0; k < 4; ++k) f.pole_flags[k] = pole_flags[k];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, f.b)) return rc;
    if (!(options & GDX_PARM_OPEN))
        if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &f.u_closed, &f.v_closed))
            return rc;
    f.pole_value = [&](int edge, const double* d, double* value) {
        return gdx__ParmValueAtSurfacePole((options & GDX_PARM_OPEN) | (1 << edge), surface, d,
                                           value);
    };
    f.to_parm = [&](double pu, double pv, const double* w, double* duv) {
        return gdx__ModVecSurfToParmVec(0, surface, pu, pv, w, duv);
    };
    return gdx__SettleBndyValue(f, u, v, dir, ref_u, ref_v);
}
