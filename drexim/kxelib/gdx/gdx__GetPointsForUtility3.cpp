#include <algorithm>
#include <cstring>

#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__GetPointsForUtility3(int flags, int model, MDA_PTR surface, MDA_PTR curve,
                                   double t_start, double t_end, int* n, double* uv, double* t,
                                   double* S, double* C, double* S_cur, int start_code,
                                   const double* start_tangent, double* m, double* length,
                                   gdx_rect_mesh** grid) {
    int bits = 0, pole_flags[4];
    if (const KXX_CODE rc = gdx__ReadParmPoleFlags(surface, &bits, pole_flags)) return rc;
    const double h = 0.5 * gdx_Tol(MODEL_SPACE_PNT_TOL);
    const int count = *n;
    const double step = (t_end - t_start) / (count - 1);
    *length = 0.0;
    const auto project = [&](int place, int from, double tp) {
        double u = 0.0, v = 0.0;
        gdx_ProjectPointSurfaceGrid(flags, model, surface, grid, C, uv[2 * from],
                                    uv[2 * from + 1], 15, S_cur, &u, &v);
        uv[2 * place] = u, uv[2 * place + 1] = v;
        t[place] = tp;
        std::memcpy(S + 3 * place, S_cur, sizeof(double) * 3);
    };
    int kept = 0;
    bool last_kept = true;
    double R[3] = {C[0], C[1], C[2]};
    for (int i = 1; i < count; ++i) {
        if (last_kept) {
            *m = std::max(*m, mth_GetSquaredDistance(3, C, S_cur));
            std::memcpy(R, C, sizeof R);
        }
        const double ti = i == count - 1 ? t_end : t_start + i * step;
        gdx_EvalCurveDerivs(GDX_EVAL_LEFT, curve, ti, 0, C);
        const double d = mth_GetDistance(3, R, C);
        if (d > h) {
            *length += d;
            project(kept + 1, kept, ti);
            ++kept;
            last_kept = true;
        } else if (i < count - 1) {
            last_kept = false;
        } else {
            // The end of the span is always kept, in place of a last kept sample close to it.
            const int place = kept > 0 ? kept : 1;
            *length += d;
            project(place, place - 1, ti);
            kept = place;
        }
    }
    if (start_code != 0 && kept >= 1)
        gdx__GenModelToParmBndyUtility(flags, surface, &uv[0], &uv[1], start_tangent, uv[2],
                                       uv[3], pole_flags);
    *n = kept + 1;
    return 0;
}
