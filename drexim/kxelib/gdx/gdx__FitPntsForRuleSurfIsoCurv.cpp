/*
 * Samples a ruled surface along fixed v at 60 evenly spaced u values and keeps a sample only when
 * it lies farther than the point tolerance from the last one kept. On success the caller owns both
 * malloc'd arrays; on failure they are freed and the outputs stay untouched.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_iso_int.h"

KXX_CODE gdx__FitPntsForRuleSurfIsoCurv(int /*options*/, const gdx_ruled_surf* s, double v,
                                        double u0, double u1, double** points, double** parms,
                                        int* count, double* length) {
    constexpr int N = 60;
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL), h = (u1 - u0) / (N - 1);
    auto* t = static_cast<double*>(std::malloc(sizeof(double) * N));
    auto* p = static_cast<double*>(std::malloc(sizeof(double) * 3 * N));
    if (t == nullptr || p == nullptr) {
        std::free(t);
        std::free(p);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    int j = 0;
    double L = 0.0;
    for (int i = 0; i < N; ++i) {
        const double u = i == N - 1 ? u1 : u0 + i * h;
        // Slot j is the next free one, so a sample that is not kept is overwritten by the one
        // after it.
        if (const KXX_CODE rc = gdx_EvalRuledSurfPnt(0, s, u, v, p + 3 * j)) {
            std::free(t);
            std::free(p);
            return rc;
        }
        t[j] = u;
        if (j == 0) {
            ++j;
            continue;
        }
        const double d = mth_GetDistance(3, p + 3 * j, p + 3 * (j - 1));
        if (d > tol) {
            L += d, ++j;
        } else if (i == N - 1) {
            // The last sample ends the line: it takes the place of the one too near it.
            if (j > 1) {
                t[j - 1] = t[j];
                std::copy_n(p + 3 * j, 3, p + 3 * (j - 1));
            } else {
                // Only the first point has been kept, so the end is added however near it is:
                // count is at least 2 even for a collapsed line.
                L += d, ++j;
            }
        }
    }
    *points = p, *parms = t, *count = j, *length = L;
    return 0;
}
