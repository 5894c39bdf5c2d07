#include "kxelib/gdx/gdx_offsurf_int.h"
#include "kxelib/gdx/gdx_splline_int.h"

// A line of the offset of a parametric spline surface patch by patch along the row of patches
// that holds the value (option 1: value, start and end normalised); where two patches of the row
// do not meet, the next one's first point is added and a warning posted.
KXX_CODE gdx__ApproxIsoParmOffSplSurf(int options, const gdx_spline_surf* s, double distance,
                                      int direction, double value, double start, double end) {
    const int sel = direction == 1 ? 1 : 0;
    return gdx__SplSurfLineWalk(
        options, s, sel, value, start, end,
        [s, distance](double*** patch, double u, double v, double* Q) {
            gdx__EvalOffParmSplPatchPnt(patch, s->u_degree, s->v_degree, distance, u, v, Q);
        },
        [s, sel, distance](double*** patch, double h, double a, double b, double uo, double vo,
                           const double* ur, const double* vr) {
            return gdx__ApproxIsoParmOffSplSurfPat(0, sel, patch, s->u_degree, s->v_degree,
                                                   distance, h, a, b, uo, vo, ur, vr);
        });
}
