#include <cmath>

#include "kxelib/gdx/gdx_approx_int.h"

// A point that continues the last chord almost straight replaces the last point; one that
// coincides with it is merged into it.
KXX_CODE gdx__AddPointIfNotColin(const double* q, double tol) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int k = ws->num_of_pnts - ws->run_start;
    const double zero = gdx_Tol(ZERO_TOL);
    if (k >= 2 && !(tol == 0.0 && ws->method == GDX_APPROX_PER_SEG)) {
        const double* p0 = ws->point(ws->num_of_pnts - 2);
        double* p1 = ws->point(ws->num_of_pnts - 1);
        double d1d2 = 0.0;
        for (int c = 0; c < 3; ++c) d1d2 += (p0[c] - p1[c]) * (p1[c] - q[c]);
        if (d1d2 > kGdxEpsilon) {
            double foot[3], parameter = 0.0;
            const double dist = mth_PointToLineDistProjParm(0, 3, p1, p0, q, foot, &parameter);
            double m[3];
            for (int c = 0; c < 3; ++c) m[c] = 0.5 * (p0[c] + q[c]);
            const double a = std::sqrt(gdx__Dist2(m, q));
            const double b = std::sqrt(gdx__Dist2(foot, m));
            if (a - b <= zero) return 0;
            // Half the tolerance: the chords the merge joins may stray by up to the tolerance
            // themselves, and the joined chord must still hold to it.
            if (a / (a - b) * dist < 0.5 * tol) {
                for (int c = 0; c < 3; ++c) p1[c] = q[c];
                return 0;
            }
        }
    }
    if (k >= 1 && ws->settings->drop_coincident != 0) {
        double* p1 = ws->point(ws->num_of_pnts - 1);
        if (std::sqrt(gdx__Dist2(q, p1)) <= zero) {
            if (k > 1)
                for (int c = 0; c < 3; ++c) p1[c] = q[c];
            return 0;
        }
        if (k == 2 && std::sqrt(gdx__Dist2(p1, ws->point(ws->num_of_pnts - 2))) <= zero)
            --ws->num_of_pnts;
    }
    if (ws->num_of_pnts >= ws->capacity)
        if (const KXX_CODE rc = gdx__ResizeApprox()) return rc;
    double* dst = ws->point(ws->num_of_pnts++);
    for (int c = 0; c < 3; ++c) dst[c] = q[c];
    return 0;
}
