/*
 * Finds the continuity of a spline surface in each direction by comparing derivatives from the two
 * sides of its interior break lines. Both levels start at the surface's degrees and are lowered as
 * the samples demand. The results are written once both directions are done, so an error return
 * leaves the caller's values untouched.
 */
#include "kxelib/gdx/gdx_surfcont_int.h"

namespace {
KXX_CODE GetParmSplSurfContinuityBody(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                      int* v_cont) {
    if (const KXX_CODE rc = gdx__CheckSurfKind(surface, GDX_SPLINE_SURF_TF)) return rc;
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        const auto* s = lock.as<gdx_spline_surf>();
        if (!gdx__ParmSplDegreesFit(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
        int cont[2] = {s->u_degree, s->v_degree};
        GdxSides sides;
        // The inner direction supplies the break lines to test, and the other direction's break
        // points, ends included, are the places sampled along them. With 3 segments in u, i takes
        // 1 and 2.
        for (const bool in_u : {true, false}) {
            const double* inner = in_u ? s->ubrkpt : s->vbrkpt;
            const double* across = in_u ? s->vbrkpt : s->ubrkpt;
            const int n_inner = in_u ? s->nusegs : s->nvsegs;
            const int n_across = in_u ? s->nvsegs : s->nusegs;
            const int left = in_u ? GDX_EVAL_LEFT : GDX_KNOT_LEFT;
            // An alias into cont, so lowering it also cuts the derivative orders asked of later
            // evaluations.
            int& c = cont[in_u ? 0 : 1];
            for (int i = 1; i < n_inner && c >= 0; ++i)
                for (int j = 0; j <= n_across && c >= 0; ++j) {
                    const double u = in_u ? inner[i] : across[j];
                    const double v = in_u ? across[j] : inner[i];
                    // Orders cannot be negative: cont[0] may already be below zero when v is
                    // tested, and then only order 0 is asked for in u.
                    const int nu = cont[0] > 0 ? cont[0] : 0, nv = cont[1] > 0 ? cont[1] : 0;
                    // Failed evaluations are passed over: the break points lie in the range.
                    if (gdx_EvalParmSplSurfDerivs(0, s, nu, nv, u, v, sides.right.data()) != 0)
                        continue;
                    if (gdx_EvalParmSplSurfDerivs(left, s, nu, nv, u, v, sides.left.data()) != 0)
                        continue;
                    gdx__LowerContinuity(options, tol, sides, &c);
                }
        }
        *u_cont = cont[0], *v_cont = cont[1];
        return KXX_CODE{0};
    });
}
}  // namespace

// The derivative arrays of the two sides come from the heap.
KXX_CODE gdx_GetParmSplSurfContinuity(int options, MDA_PTR surface, const double* tol,
                                      int* u_cont, int* v_cont) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return GetParmSplSurfContinuityBody(options, surface, tol, u_cont, v_cont);
    });
}
