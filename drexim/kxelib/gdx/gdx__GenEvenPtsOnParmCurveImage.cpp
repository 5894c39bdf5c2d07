/*
 * Spreads n points along the surface image of a parameter curve so that the chords between
 * neighbours are nearly equal. It starts from even parameters, measures the chords, and moves the
 * interior parameters by linear interpolation in the accumulated length until each chord is within
 * the given fraction of the mean or the passes run out. The two end points are evaluated once and
 * stay fixed.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/mth/mth.h"

namespace {
// The surface point under the parameter curve at t, its (u, v) held in the surface's box.
KXX_CODE gdx__EvenImagePoint(MDA_PTR parm_curve, MDA_PTR surface, const double* box, double t,
                             double* point) {
    double uv[3];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, parm_curve, t, 0, uv)) return rc;
    // Clamping would let a NaN through to the surface evaluation, so it is turned away first.
    if (!std::isfinite(uv[0]) || !std::isfinite(uv[1])) return GDX_BADDATA;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires.
    const double u = std::clamp(uv[0], box[0], std::max(box[0], box[1]));
    const double v = std::clamp(uv[1], box[2], std::max(box[2], box[3]));
    return gdx_EvalSurfacePnt(0, surface, u, v, point);
}
}  // namespace

KXX_CODE gdx__GenEvenPtsOnParmCurveImage(int /*options*/, MDA_PTR parm_curve, double t0, double t1,
                                         MDA_PTR surface, int n, double evenness, int max_passes,
                                         double* points, double** parameters) {
    // A range that is no finite number has no points to spread.
    if (max_passes < 1 || n < 2 || !std::isfinite(t0) || !std::isfinite(t1)) return GDX_BADDATA;
    double box[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, box)) return rc;
    std::vector<double> t, next, L;
    try {
        t.resize(n);
        next.resize(n);
        L.resize(n);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    for (int i = 0; i < n; ++i) t[i] = t0 + i * (t1 - t0) / (n - 1);
    t[0] = t0;
    t[n - 1] = t1;
    if (const KXX_CODE rc = gdx__EvenImagePoint(parm_curve, surface, box, t0, points)) return rc;
    if (const KXX_CODE rc = gdx__EvenImagePoint(parm_curve, surface, box, t1, points + 3 * (n - 1)))
        return rc;
    KXX_CODE status = 0;
    for (int pass = 1;; ++pass) {
        for (int i = 1; i + 1 < n; ++i)
            if (const KXX_CODE rc =
                    gdx__EvenImagePoint(parm_curve, surface, box, t[i], points + 3 * i))
                return rc;
        L[0] = 0.0;
        for (int i = 1; i < n; ++i)
            L[i] = L[i - 1] + mth_GetDistance(3, points + 3 * (i - 1), points + 3 * i);
        const double m = L[n - 1] / (n - 1);
        bool even = true;
        // An image of no length has nothing to spread.
        for (int i = 1; i < n && even && m > 0.0; ++i)
            even = std::fabs((L[i] - L[i - 1]) - m) / m <= evenness;
        // Both exits leave before the parameters move, so t still belongs to the points just
        // evaluated, also when GDX_NOCONVERGE is returned.
        if (even) break;
        if (pass >= max_passes) {
            status = GDX_NOCONVERGE;
            break;
        }
        // Each interior sample moves to where k mean chords have been travelled.
        next[0] = t0;
        next[n - 1] = t1;
        // Example: t = {0, 0.5, 1} with L = {0, 1, 4} gives m = 2; the length 2 falls in the
        // second chord, so the middle parameter becomes 0.5 + 0.5 * (2 - 1) / 3 = 0.667. As s
        // grows with k, j never has to go back.
        for (int k = 1, j = 1; k + 1 < n; ++k) {
            const double s = k * m;
            while (j < n - 1 && L[j] < s) ++j;
            const double span = L[j] - L[j - 1];
            next[k] = span > 0.0 ? t[j - 1] + (t[j] - t[j - 1]) * (s - L[j - 1]) / span : t[j];
        }
        std::swap(t, next);
    }
    // The caller's array must have room for n values.
    if (parameters != nullptr && *parameters != nullptr) std::copy(t.begin(), t.end(), *parameters);
    return status;
}
