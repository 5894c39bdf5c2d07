/*
 * Sets up gdx__CutPointsAtPoles for points on a surface: a GdxPoleCut receives the bounds, pole
 * flags, snap distances and three callbacks that evaluate, project and place points, and the
 * cutter does the rest.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__LocatePolesForUtility1(int flags, int model, MDA_PTR surface, MDA_PTR /*curve*/,
                                     int* count, double* uv, int* map, const double* model_pnts,
                                     int* pole_flags, int start_pole_code, double p,
                                     int* run_count, int* run_ends, gdx_rect_mesh** grid) {
    *run_count = 0;
    GdxPoleCut s;
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, s.b)) return rc;
    for (int e = 0; e < 4; ++e) s.pf[e] = pole_flags[e];
    // Snap distances are the fraction p of each span: p = 0.01 on a u range of [0, 200] gives 2.
    s.snap_u = p * (s.b[1] - s.b[0]), s.snap_v = p * (s.b[3] - s.b[2]);
    s.eval = [surface](double u, double v, double* S) { gdx_EvalSurfacePnt(0, surface, u, v, S); };
    // This callback and the next capture locals by reference, so s must not be used after this
    // function returns.
    s.foot = [&](const double* F, double* Fs) {
        double fu = 0.0, fv = 0.0;
        gdx_ProjectPointSurfaceGrid(flags | GDX_SURF_PROJ_SEARCH, model, surface, grid, F,
                                    s.b[0] - 1, s.b[2] - 1, 15, Fs, &fu, &fv);
    };
    s.place = [&](int options, double* q, const double* dir, double ref_u, double ref_v) {
        return gdx__GenModelToParmBndyUtility(flags | options, surface, q, q + 1, dir, ref_u,
                                              ref_v, pole_flags);
    };
    return gdx__CutPointsAtPoles(s, count, uv, map, model_pnts, start_pole_code, run_count,
                                 run_ends);
}
