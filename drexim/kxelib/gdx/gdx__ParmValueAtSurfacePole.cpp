#include <cmath>

#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/gdx_surface_int.h"

// Along a collapsed edge the derivative across it turns with the free parameter; the value
// sought is where it points along dir: the best of 15 samples by cosine, then Newton steps on
// |dir x C(t)|^2 / 2.
KXX_CODE gdx__ParmValueAtSurfacePole(int options, MDA_PTR surface, const double* dir,
                                     double* value) {
    int uc = 0, vc = 0;
    if (!(options & GDX_PARM_OPEN))
        if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &uc, &vc)) return rc;
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    const bool v_edge = (options & (1 | 4)) != 0;
    const double lo = v_edge ? b[0] : b[2], hi = v_edge ? b[1] : b[3];
    const bool closed = v_edge ? uc != 0 : vc != 0;
    const double fixed = options & 1 ? b[2] : options & 4 ? b[3] : options & 8 ? b[0] : b[1];
    double* d = gdx__surf_derivs_rght;
    const auto eval = [&](double t, int order) {
        return v_edge ? gdx_EvalSurfaceDerivs(0, surface, t, fixed, order, d)
                      : gdx_EvalSurfaceDerivs(0, surface, fixed, t, order, d);
    };
    // The derivative across the edge and its first two derivatives along it.
    const auto cross = [&](int k) -> const double* {
        if (v_edge) return gdx_SurfDeriv(d, k, 1);
        return gdx_SurfDeriv(d, 1, k);
    };

    double best = -2.0;
    for (int i = 0; i < 15; ++i) {
        const double t = i == 14 ? hi : lo + i * (hi - lo) / 14;
        eval(t, 1);
        const double c = mth_CosineTwoVectors(cross(0), dir, 3);
        if (c > best) best = c, *value = t;
    }

    const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const double step_tol = 100.0 * gdx_Tol(PARM_SPACE_PNT_TOL);
    double t = *value, best_r = 1e25;
    bool missed = false;
    for (int it = 0; it < 10; ++it) {
        eval(t, 3);
        double f[3], f1[3], f2[3];
        mth_CrossVector(dir, cross(0), f);
        const double r = mth_DotVector(3, f, f);
        if (r > best_r) {
            if (missed) return 0;
            missed = true;
        } else {
            missed = false;
            best_r = r, *value = t;
            if (r <= mspt * mspt) return 0;
        }
        mth_CrossVector(dir, cross(1), f1);
        mth_CrossVector(dir, cross(2), f2);
        const double g1 = mth_DotVector(3, f, f1);
        const double g2 = mth_DotVector(3, f, f2) + mth_DotVector(3, f1, f1);
        if (std::fabs(g2) <= 1e-13 && !(std::fabs(g1) / std::fabs(g2) < 1.7976931348623157e308))
            return 0;
        double s = -g1 / g2, tn = t + s;
        if (!std::isfinite(tn)) return 0;
        // A closed parameter comes back by whole periods, an open one stops at its bound.
        if (tn < lo) {
            if (closed)
                tn += std::ceil((lo - tn) / (hi - lo)) * (hi - lo);
            else
                tn = lo, s = lo - t;
        } else if (tn > hi) {
            if (closed)
                tn -= std::ceil((tn - hi) / (hi - lo)) * (hi - lo);
            else
                tn = hi, s = hi - t;
        }
        if (std::fabs(s) <= step_tol) return 0;
        t = tn;
    }
    return 0;
}
