#include "kxelib/gdx/gdx_splline_int.h"

// A line of a parametric spline surface patch by patch along the row of patches that holds the
// value; where two patches of the row do not meet, the next one's first point is added and a
// warning posted.
KXX_CODE gdx__ApproxIsoParmSplSurf(int options, const gdx_spline_surf* s, int selector,
                                   double value, double start, double end) {
    const int sel = selector == 1 ? 1 : 0;
    return gdx__SplSurfLineWalk(
        options, s, selector, value, start, end,
        [s](double*** patch, double u, double v, double* Q) {
            gdx__EvalParmSplPatchDerivs(patch, s->u_degree, s->v_degree, 0, 0, u, v, Q);
        },
        [s, sel](double*** patch, double h, double a, double b, double uo, double vo,
                 const double* ur, const double* vr) {
            return gdx__ApproxIsoParmSplSurfPat(0, sel, patch, s->u_degree, s->v_degree, h, a, b,
                                                uo, vo, ur, vr);
        });
}
