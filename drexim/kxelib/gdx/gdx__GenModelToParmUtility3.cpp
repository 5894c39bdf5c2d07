#include <cmath>
#include <cstring>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// The boundary code of a (u, v) point against the tolerances: 1 v = v_min, 2 u = u_max,
// 3 v = v_max, 4 u = u_min (tested u_min, u_max, v_min, v_max; a later match wins).
int gdx__BoundaryCode(const double* uv, const double* b, double tu, double tv, const bool* on) {
    int code = 0;
    if (std::fabs(uv[0] - b[0]) <= tu && on[3]) code = 4;
    if (std::fabs(uv[0] - b[1]) <= tu && on[1]) code = 2;
    if (std::fabs(uv[1] - b[2]) <= tv && on[0]) code = 1;
    if (std::fabs(uv[1] - b[3]) <= tv && on[2]) code = 3;
    return code;
}
}  // namespace

KXX_CODE gdx__GenModelToParmUtility3(int flags, int model, MDA_PTR curve, MDA_PTR surface,
                                     double t_start, double t_end, double tol,
                                     gdx_parm_run** runs, double* out_dev, gdx_rect_mesh** grid,
                                     double* last_uv) {
    *runs = nullptr;
    GdxSpanFrame f{};
    f.flags = flags, f.model = model, f.curve = curve, f.surface = surface;
    f.t_start = t_start, f.t_end = t_end, f.grid = grid;
    int bits = 0;
    if (const KXX_CODE rc = gdx__ReadParmPoleFlags(surface, &bits, f.pole_flags)) return rc;
    const bool has_pole = bits != 0;
    if (!(flags & GDX_PARM_OPEN))
        if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &f.u_closed, &f.v_closed))
            return rc;
    const bool closed = f.u_closed || f.v_closed;
    const double* b = f.b;
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, f.b)) return rc;
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, f.c_range)) return rc;
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, curve, &f.curve_closed)) return rc;
    int inf_u = 0, inf_v = 0;
    if (const KXX_CODE rc = gdx_SurfaceIsInfinite(0, surface, &inf_u, &inf_v)) return rc;
    f.p = 100.0 * gdx_Tol(PARM_SPACE_PNT_TOL);
    f.snap_u = inf_u ? f.p : f.p * (b[1] - b[0]);
    f.snap_v = inf_v ? f.p : f.p * (b[3] - b[2]);
    f.jump_u = 0.4 * (b[1] - b[0]), f.jump_v = 0.4 * (b[3] - b[2]);
    const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
    double pole_dist = f.p, pole_mdist = mspt;
    if (has_pole)
        gdx__SurfGoodProjDistPole(0, surface, b, bits, f.snap_u, f.snap_v, f.p, &pole_dist,
                                  &pole_mdist);
    double su = 0.0, sv = 0.0;
    gdx__RoughSizeSurface(0, surface, &su, &sv);
    const double ratio = std::fabs(su / sv);
    if (ratio >= 12 || (su < 0 && sv > 0)) f.aspect = 1;
    if (ratio <= 0.12 || (su > 0 && sv < 0)) f.aspect = 2;
    const bool pole_on[4] = {f.pole_flags[0] != 0, f.pole_flags[1] != 0, f.pole_flags[2] != 0,
                             f.pole_flags[3] != 0};

    // Step 1: the sample count from a seven-point estimate of the span's length.
    double L = 0.0, prev[3], cur[3];
    for (int k = 0; k <= 6; ++k) {
        gdx_EvalCurveDerivs(0, curve, k == 6 ? t_end : t_start + k * (t_end - t_start) / 6, 0, cur);
        if (k > 0) L += mth_GetDistance(3, prev, cur);
        std::memcpy(prev, cur, sizeof cur);
    }
    int n = L <= 10 * tol || mspt < 0.0009 * tol  ? 60
            : L <= 75 * tol || mspt < 0.009 * tol ? 90
                                                  : 120;
    std::vector<double> uv(2 * (n + 5)), t(n + 5), S(3 * (n + 5));

    // Any failure from here on frees the projection grid.
    const auto fail = [&](KXX_CODE rc) {
        if (*grid != nullptr) {
            mda_FreeEntity(0, *grid);
            *grid = nullptr;
        }
        return rc;
    };

    // Step 2: the first point, placed on a pole edge or a seam where it lies there.
    double C[3], Ts[6] = {};
    gdx_EvalCurveDerivs(0, curve, t_start, 1, Ts);
    std::memcpy(C, Ts, sizeof C);
    const double* T_s = Ts + 3;
    double Ss[3], m = 0.0;
    const bool at_start = t_start == f.c_range[0];
    if (at_start) {
        const KXX_CODE rc = gdx_ProjectPointSurfaceGrid(flags | GDX_SURF_PROJ_SEARCH, model, surface,
                                                        grid, C, b[0] - 1, b[2] - 1, 15, Ss,
                                                        &uv[0], &uv[1]);
        if (rc != 0 && rc != GDX_NOCONVERGE) return fail(rc);
        m = mth_GetSquaredDistance(3, C, Ss);
    } else {
        uv[0] = last_uv[0], uv[1] = last_uv[1];
        gdx_EvalSurfacePnt(0, surface, uv[0], uv[1], Ss);
        m = *out_dev * *out_dev;
    }
    t[0] = t_start;
    std::memcpy(S.data(), Ss, sizeof Ss);
    int start_code = 0;
    if (has_pole || closed) {
        const bool seam_or_pole[4] = {pole_on[0] || f.v_closed, pole_on[1] || f.u_closed,
                                      pole_on[2] || f.v_closed, pole_on[3] || f.u_closed};
        start_code = gdx__BoundaryCode(uv.data(), b, f.snap_u, f.snap_v, seam_or_pole);
        if (at_start) {
            if (std::fabs(uv[0] - b[0]) <= f.snap_u && seam_or_pole[3]) uv[0] = b[0];
            if (std::fabs(uv[0] - b[1]) <= f.snap_u && seam_or_pole[1]) uv[0] = b[1];
            if (std::fabs(uv[1] - b[2]) <= f.snap_v && seam_or_pole[0]) uv[1] = b[2];
            if (std::fabs(uv[1] - b[3]) <= f.snap_v && seam_or_pole[2]) uv[1] = b[3];
        }
        if (start_code == 0 && has_pole)
            start_code = gdx__BoundaryCode(uv.data(), b, pole_dist, pole_dist, pole_on);
        if (start_code != 0) {
            if (const KXX_CODE rc = gdx__GenModelToParmBndyUtility(flags, surface, &uv[0], &uv[1],
                                                                   T_s, uv[0], uv[1],
                                                                   f.pole_flags))
                return fail(rc);
            if (at_start) gdx_EvalSurfacePnt(0, surface, uv[0], uv[1], Ss);
            f.start_pole_code = gdx__BoundaryCode(uv.data(), b, pole_dist, pole_dist, pole_on);
        }
    }

    // Step 3: the samples.
    double length = 0.0;
    if (const KXX_CODE rc = gdx__GetPointsForUtility3(flags, model, surface, curve, t_start, t_end,
                                                      &n, uv.data(), t.data(), S.data(), C, Ss,
                                                      start_code, T_s, &m, &length, grid))
        return fail(rc);

    if (const KXX_CODE rc = gdx__SpanRunsFromSamples(f, n, uv.data(), t.data(), S.data(), m, length,
                                                     tol, runs, out_dev, last_uv, nullptr))
        return fail(rc);
    return 0;
}
