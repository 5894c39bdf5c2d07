#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalParmSplSurfDerivs(int options, const gdx_spline_surf* s, int nu, int nv, double u,
                                   double v, double* d) {
    if (!gdx__ParmSplDegreesFit(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double u0 = s->ubrkpt[0], u1 = s->ubrkpt[s->nusegs];
    const double v0 = s->vbrkpt[0], v1 = s->vbrkpt[s->nvsegs];
    if (const KXX_CODE rc = gdx__CheckSurfParmRange(options, &u, &v, u0, u1, v0, v1)) return rc;
    int iu = 0, iv = 0;
    gdx__LocateParmSplPatch(options, s, &u, &v, &iu, &iv);
    if (iu < 0 || iv < 0) return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
    const int p = s->u_degree, q = s->v_degree;
    const int du = std::min(nu, p), dv = std::min(nv, q), n = std::max(nu, nv);
    gdx__EvalParmSplPatchDerivs(s->poly_surf[iu][iv].patches, p, q, du, dv, u - s->ubrkpt[iu],
                                v - s->vbrkpt[iv], d);
    // The rest of the square of orders up to n in each direction is zero.
    for (int l = 0; l <= n; ++l)
        for (int k = (l <= dv ? du + 1 : 0); k <= n; ++k) {
            double* e = gdx_SurfDeriv(d, k, l);
            e[0] = e[1] = e[2] = 0.0;
        }
    return 0;
}
