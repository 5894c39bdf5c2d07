/*
 * Takes the seam jumps out of a run of (u, v) points, then fits a line and tests whether the run
 * follows it. The jump counts and the fitted line first settle how wide the tolerances are, and
 * the point test then uses them.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"

bool gdx__UnwrapStraightRun(const GdxSpanFrame& f, const double* uv, int count,
                            std::vector<double>* unwrapped, double* lt, bool bear_one_off) {
    const double* b = f.b;
    const double range_u = b[1] - b[0], range_v = b[3] - b[2];
    std::vector<double>& w = *unwrapped;
    // Unwrapping across the seams.
    w.assign(uv, uv + 2 * count);
    int jumps_u = 0, jumps_v = 0;
    for (int j = 1; j < count; ++j) {
        // Compares with the previous point as already unwrapped, so a shift carries on along the
        // run. With range 1 and jump 0.5, 0.05 after 0.95 becomes 1.05. The count therefore rises
        // for each shifted point, not for each crossing.
        const auto unwrap = [&](int c, bool closed, double jump, double range, int& jumps) {
            double& x = w[2 * j + c];
            const double prev = w[2 * (j - 1) + c];
            if (!closed || !(std::fabs(x - prev) > jump)) return;
            ++jumps;
            x = std::fabs(x - range - prev) < std::fabs(x + range - prev) ? x - range
                                                                           : x + range;
        };
        unwrap(0, f.u_closed != 0, f.jump_u, range_u, jumps_u);
        unwrap(1, f.v_closed != 0, f.jump_v, range_v, jumps_v);
    }
    // Straight in (u, v): every point near the fitted line and no chord across it.
    double ltu = 10.0 * f.snap_u, ltv = 10.0 * f.snap_v;
    double P[3] = {0, 0, 0}, D[3] = {0, 0, 0};
    bool straight = true;
    // When the fit returns an error, the run stays straight and the tolerances keep their first
    // values.
    if (mth_LeastSquaresLine2D(2, w.data(), count, 2, 10.0 * f.p, P, D) == 0) {
        const auto near_bound = [](double x, double lo, double hi, double tol) {
            return std::fabs(x - lo) <= tol || std::fabs(x - hi) <= tol;
        };
        // The u tolerance grows tenfold, also when the line runs almost along v close to a u
        // bound.
        if (jumps_u > 2 || f.aspect == 2 ||
            (std::fabs(D[0]) <= 10 * ltu && near_bound(P[0], b[0], b[1], 10 * ltu)))
            ltu *= 10.0;
        if (jumps_v > 2 || f.aspect == 1 ||
            (std::fabs(D[1]) <= 10 * ltv && near_bound(P[1], b[2], b[3], 10 * ltv)))
            ltv *= 10.0;
        P[2] = D[2] = 0.0;
        bool off_seen = false;
        for (int j = 1; j < count && straight; ++j) {
            const double e[2] = {w[2 * j] - w[2 * j - 2], w[2 * j + 1] - w[2 * j - 1]};
            // A cosine of 0.26 is about 75 degrees off the line. Chords within both snap distances
            // are too short to give a reliable direction.
            if ((std::fabs(e[0]) > f.snap_u || std::fabs(e[1]) > f.snap_v) &&
                std::fabs(mth_CosineTwoVectors(D, e, 2)) <= 0.26)
                straight = false;
            const double q[3] = {w[2 * j], w[2 * j + 1], 0.0};
            double F[3], s = 0.0;
            mth_PointToLine(2, P, D, q, F, &s);
            if (!straight || (std::fabs(q[0] - F[0]) <= ltu && std::fabs(q[1] - F[1]) <= ltv))
                continue;
            // With bear_one_off, one stray inner point is let through and a second ends the test.
            if (!bear_one_off || off_seen) {
                straight = false;
            } else if (j == count - 1) {
                // A last point that is the first stray is moved onto the line. Only an open
                // direction is clamped, since unwrapped values may lie past the bounds of a closed
                // one.
                w[2 * j] = f.u_closed ? F[0] : std::clamp(F[0], b[0], b[1]);
                w[2 * j + 1] = f.v_closed ? F[1] : std::clamp(F[1], b[2], b[3]);
            } else {
                off_seen = true;
            }
        }
    }
    lt[0] = ltu, lt[1] = ltv;

    return straight;
}
