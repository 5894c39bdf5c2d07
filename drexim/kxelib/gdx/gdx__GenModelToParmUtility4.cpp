#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// A new run point at model-curve parameter t, projected onto the surface from the midpoint of
// the (u, v) points a and b.
KXX_CODE gdx__ResamplePoint(int flags, int model, MDA_PTR curve, MDA_PTR surface,
                            gdx_rect_mesh** grid, double t, const double* a, const double* b,
                            double* uv, double* crv, double* mpt, double* dev) {
    double P[3];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, curve, t, 0, P)) return rc;
    double u = 0.0, v = 0.0;
    const KXX_CODE rc = gdx_ProjectPointSurfaceGrid(flags, model, surface, grid, P,
                                                    0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]),
                                                    15, mpt, &u, &v);
    if (rc != 0 && rc != GDX_NOCONVERGE) return rc;
    uv[0] = u, uv[1] = v;
    *crv = t;
    *dev = std::max(*dev, mth_GetDistance(3, P, mpt));
    return 0;
}
}  // namespace

KXX_CODE gdx__GenModelToParmUtility4(int flags, int model, MDA_PTR curve, MDA_PTR surface,
                                     gdx_parm_run* run, const double* knots, int degree,
                                     int num_ctrl, gdx_rect_mesh** grid, double* dev) {
    const int n = run->num_of_pnts;
    const double* s = run->fit_parms;
    const double* t = run->crv_parms;
    const double* uv = run->uv_pnts;
    const double* mp = run->model_pnts;

    // Knot spans of the last attempt that hold no fit parameter, by the point they follow.
    std::vector<std::vector<int>> empty(n);
    int E = 0;
    for (int k = degree + 1; knots != nullptr && k <= num_ctrl; ++k) {
        int j = 0;
        while (j < n && s[j] < knots[k]) ++j;
        if (j > 0 && j < n && s[j - 1] <= knots[k - 1]) {
            empty[j - 1].push_back(k);
            ++E;
        }
    }
    const bool local = n - 1 >= 3 * num_ctrl / 2 && E > 0 && n - num_ctrl >= 7;
    const int m = local ? n + 2 * E : 2 * n - 1;

    auto* block = static_cast<double*>(std::calloc(7 * static_cast<std::size_t>(m), sizeof(double)));
    if (block == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    gdx_parm_run out{};
    gdx__SetParmRunBlock(&out, m, block);
    double deviation = *dev;
    int w = 0;
    const auto copy = [&](int i) {
        out.uv_pnts[2 * w] = uv[2 * i], out.uv_pnts[2 * w + 1] = uv[2 * i + 1];
        out.crv_parms[w] = t[i];
        for (int k = 0; k < 3; ++k) out.model_pnts[3 * w + k] = mp[3 * i + k];
        ++w;
    };
    const auto add = [&](int i, double tn) {
        const KXX_CODE rc = gdx__ResamplePoint(flags, model, curve, surface, grid, tn,
                                               uv + 2 * (i - 1), uv + 2 * i, out.uv_pnts + 2 * w,
                                               out.crv_parms + w, out.model_pnts + 3 * w,
                                               &deviation);
        ++w;
        return rc;
    };
    copy(0);
    for (int i = 1; i < n; ++i) {
        if (!local) {
            if (const KXX_CODE rc = add(i, 0.5 * (t[i - 1] + t[i]))) {
                std::free(block);
                return rc;
            }
        } else {
            for (const int k : empty[i - 1])
                for (const double f : {0.3, 0.7}) {
                    const double sigma = knots[k - 1] + f * (knots[k] - knots[k - 1]);
                    const double tn =
                        t[i - 1] + (t[i] - t[i - 1]) / (s[i] - s[i - 1]) * (sigma - s[i - 1]);
                    if (const KXX_CODE rc = add(i, tn)) {
                        std::free(block);
                        return rc;
                    }
                }
        }
        copy(i);
    }

    // Normalised chord length; points that all coincide are spread evenly.
    double total = 0.0;
    for (int i = 1; i < m; ++i) total += mth_GetDistance(2, out.uv_pnts + 2 * (i - 1), out.uv_pnts + 2 * i);
    double run_length = 0.0;
    out.fit_parms[0] = 0.0;
    for (int i = 1; i < m - 1; ++i) {
        run_length += mth_GetDistance(2, out.uv_pnts + 2 * (i - 1), out.uv_pnts + 2 * i);
        out.fit_parms[i] = total > 0.0 ? run_length / total : double(i) / (m - 1);
    }
    out.fit_parms[m - 1] = 1.0;

    std::free(run->uv_pnts);
    gdx__SetParmRunBlock(run, m, block);
    *dev = deviation;
    return 0;
}
