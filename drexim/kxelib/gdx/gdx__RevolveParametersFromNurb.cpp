#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
// Where the surface is sampled, as fractions of each range.
constexpr double kFractions[5] = {0.117, 0.316, 0.48, 0.712, 0.922};

// The centres of the circles through the sampled points of one direction (points along v for
// each u sample when along_v, else along u for each v sample), one averaged centre per sample,
// kept when it moved; false when a sample's radii disagree. last tells the sample of the last
// centre kept.
bool gdx__SectionCentres(const double* grid, bool along_v, std::vector<double>& centres,
                         int* last) {
    const double eps = gdx_Tol(MODEL_SPACE_PNT_TOL), plt = gdx_Tol(PARALLEL_LINES_TOL);
    for (int s = 0; s < 5; ++s) {
        // grid: point (i, j) at (j * 5 + i) * 3, u fastest.
        const auto P = [&](int k) { return grid + 3 * (along_v ? k * 5 + s : s * 5 + k); };
        double sum[3] = {0, 0, 0}, prev_r = -1.0;
        int found = 0;
        for (int k = 1; k <= 3; ++k) {
            const double *a = P(k - 1), *b = P(k), *c = P(k + 1);
            double d1[3], d2[3], m1[3], m2[3], n[3], neg[3], b1[3], b2[3], centre[3];
            mth_SubtractVector(3, b, a, d1);
            mth_SubtractVector(3, c, b, d2);
            if (mth_UnitizeVector(3, d1, d1) != 0 || mth_UnitizeVector(3, d2, d2) != 0) continue;
            for (int q = 0; q < 3; ++q)
                neg[q] = -d1[q], m1[q] = 0.5 * (a[q] + b[q]), m2[q] = 0.5 * (b[q] + c[q]);
            mth_CrossVector(d2, neg, n);
            mth_CrossVector(n, neg, b1);
            mth_CrossVector(n, d2, b2);
            if (mth_Intersect3DLines(2, plt, m1, b1, m2, b2, nullptr, nullptr, centre) != 0)
                continue;
            const double r = mth_GetDistance(3, centre, b);
            if (prev_r >= 0.0 && std::fabs(r - prev_r) > eps) return false;
            prev_r = r;
            for (int q = 0; q < 3; ++q) sum[q] += centre[q];
            ++found;
        }
        if (found == 0) continue;
        for (double& q : sum) q /= found;
        const std::size_t n = centres.size();
        if (n == 0 || mth_GetDistance(3, sum, &centres[n - 3]) > eps) {
            centres.insert(centres.end(), sum, sum + 3);
            *last = s;
        }
    }
    return true;
}
}  // namespace

// Sampled test of a surface of revolution: circles through three neighbouring samples, in one
// direction then the other, whose centres lie on one line; the generatrix is the first iso-curve
// across the circles, the sweep runs positively about the axis.
KXX_CODE gdx__RevolveParametersFromNurb(int /*options*/, int model, const gdx_nurb_surf* s,
                                        double tol, int* revolved, gdx_nurb_curve** gen,
                                        int* u_gen, double* axis_pnt, double* axis_dir,
                                        double* angle) {
    *revolved = 0, *gen = nullptr;
    if (s->u_degree == 1 && s->v_degree == 1) return 0;
    double u[5], v[5];
    for (int k = 0; k < 5; ++k) {
        u[k] = s->u_bounds[0] + kFractions[k] * (s->u_bounds[1] - s->u_bounds[0]);
        v[k] = s->v_bounds[0] + kFractions[k] * (s->v_bounds[1] - s->v_bounds[0]);
    }
    double grid[75];
    if (const KXX_CODE rc = gdx__GetNurbSurfGridPoints(GDX_GRID_U_FASTEST, s, u, 5, v, 5, grid))
        return rc;
    const double eps = gdx_Tol(MODEL_SPACE_PNT_TOL);
    std::vector<double> centres;
    int last = 0, i = 0, j = 0;
    bool along_v = true, accepted = false;
    for (const bool dir : {true, false}) {
        centres.clear();
        along_v = dir;
        accepted = gdx__SectionCentres(grid, dir, centres, &last) && centres.size() >= 6 &&
                   mth_PointsDefineLine(centres.data(), static_cast<int>(centres.size() / 3), 3,
                                        eps, tol, &i, &j) == 1;
        if (accepted) break;
    }
    if (!accepted) return 0;
    double A[3], Z[3];
    std::copy_n(&centres[3 * i], 3, A);
    mth_SubtractVector(3, &centres[3 * j], A, Z);
    if (mth_UnitizeVector(3, Z, Z) != 0) return 0;
    // The generatrix crosses the circles at the start of their range.
    GDX_OUT out{};
    if (const KXX_CODE rc =
            gdx_ExtractNurbIsoCurve(along_v ? 0 : GDX_ISO_U_FIXED, s, model,
                                    along_v ? s->v_bounds[0] : s->u_bounds[0], &out))
        return rc;
    GdxCurvePtr curve(static_cast<gdx_nurb_curve*>(out.entity));
    const bool closed = along_v ? s->v_closed : s->u_closed;
    // One circle, across the middle of the generatrix, must lie square to the axis.
    const double um = 0.5 * (s->u_bounds[0] + s->u_bounds[1]);
    const double vm = 0.5 * (s->v_bounds[0] + s->v_bounds[1]);
    if (const KXX_CODE rc = gdx_ExtractNurbIsoCurve(along_v ? GDX_ISO_U_FIXED : 0, s, model,
                                                    along_v ? um : vm, &out))
        return rc;
    const GdxCurvePtr check(static_cast<gdx_nurb_curve*>(out.entity));
    if (!check->planar ||
        std::fabs(1.0 - std::fabs(mth_DotVector(3, check->plane_normal, Z))) > gdx_Tol(ZERO_TOL))
        return 0;
    // Three points of the circle of the last centre kept orient the axis and give the sweep.
    const double* C = &centres[centres.size() - 3];
    const double lo = along_v ? s->v_bounds[0] : s->u_bounds[0];
    const double hi = along_v ? s->v_bounds[1] : s->u_bounds[1];
    double Q[3][3];
    const double at[3] = {lo, lo + (hi - lo) / 3.0, hi};
    for (int k = 0; k < 3; ++k)
        gdx_EvalNurbSurfPnt(0, s, along_v ? u[last] : at[k], along_v ? at[k] : v[last], Q[k]);
    double r0[3], r1[3], r2[3], n[3];
    mth_SubtractVector(3, Q[0], C, r0);
    mth_SubtractVector(3, Q[1], C, r1);
    mth_SubtractVector(3, Q[2], C, r2);
    mth_UnitizeVector(3, r0, r0);
    mth_UnitizeVector(3, r2, r2);
    mth_CrossVector(r0, r1, n);
    if (mth_DotVector(3, n, Z) < 0.0)
        for (double& z : Z) z = -z;
    double sweep = kGdxTwoPi;
    if (!closed) {
        const double a = std::acos(std::clamp(mth_DotVector(3, r0, r2), -1.0, 1.0));
        mth_CrossVector(r0, r2, n);
        sweep = mth_DotVector(3, n, Z) > 0.0 ? a : kGdxTwoPi - a;
    }
    std::copy_n(A, 3, axis_pnt);
    std::copy_n(Z, 3, axis_dir);
    *angle = sweep;
    *u_gen = along_v ? 1 : 0;
    *revolved = 1;
    *gen = curve.release();
    return 0;
}
