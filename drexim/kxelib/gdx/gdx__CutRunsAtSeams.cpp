/*
 * Cuts runs of surface parameters where they touch or jump over the seam of a closed direction.
 * Two-point runs go through gdx__CutStraightRuns first; longer ones are scanned up to their first
 * cut. The remainder becomes a new run linked behind the current one, which the outer loop then
 * takes up in turn.
 */
#include <cmath>

#include "kxelib/gdx/gdx_parmspace_int.h"

// The runs of points projected from a polyline carry no curve: a crossing is interpolated in
// (u, v) and its side taken from the model-space chord between the surface points.
KXX_CODE gdx__CutRunsAtSeams(GdxSeamSearch& s, gdx_parm_run** head, gdx_parm_run** tail,
                             double tol_u, double tol_v) {
    const double* b = s.b;
    if (const KXX_CODE rc = gdx__CutStraightRuns(s, *head, tol_u, tol_v, tail)) return rc;

    int total = 0, events = 0;
    for (const gdx_parm_run* r = *head; r != nullptr; r = r->next) total += r->num_of_pnts;
    const auto event = [&]() {
        // Bounds the seam events by the number of points counted beforehand, so runs that keep
        // yielding new crossings end in an error and not in an endless loop.
        return ++events > total ? mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR) : 0;
    };
    const auto chord = [&](const double* a, const double* c, double* D) {
        double A[3], C[3];
        s.point(a[0], a[1], A);
        s.point(c[0], c[1], C);
        mth_SubtractVector(3, C, A, D);
    };
    for (gdx_parm_run* r = *head; r != nullptr; r = r->next) {
        const int n = r->num_of_pnts;
        if (n <= 2) continue;
        for (int i = 1; i < n; ++i) {
            double* q = r->uv_pnts + 2 * i;
            double* q0 = q - 2;
            bool seam = false;
            // A run lying along the seam stays on its side.
            for (int c = 0; c < 2; ++c) {
                if (!(c == 0 ? s.closed_u : s.closed_v)) continue;
                const double lo = b[2 * c], hi = b[2 * c + 1];
                if (q[c] != lo && q[c] != hi) continue;
                // A previous point on either bound means the path follows the seam. With u from 0
                // to 1, q0 at 0 and q at 1, q becomes 0, which removes a false jump of a whole
                // period.
                if (q0[c] == lo || q0[c] == hi)
                    q[c] = q0[c];
                else
                    seam = true;
            }
            if (seam) {
                if (const KXX_CODE rc = event()) return rc;
                double D[3];
                chord(q0, q, D);
                if (const KXX_CODE rc = s.settle(GDX_PARM_ARRIVING, q, D, q0[0], q0[1])) return rc;
                // A seam point at the end of the run needs no cut. Past this test a further point
                // exists, which the chord from the start of N relies on.
                if (i == n - 1) break;
                gdx_parm_run* N = nullptr;
                if (const KXX_CODE rc = gdx__SplitRunAt(r, i, tail, &N)) return rc;
                chord(N->uv_pnts, N->uv_pnts + 2, D);
                if (const KXX_CODE rc = s.settle(0, N->uv_pnts, D, N->uv_pnts[2], N->uv_pnts[3]))
                    return rc;
                break;
            }
            const bool jump_u = s.closed_u && std::fabs(q0[0] - q[0]) >= s.jump_u;
            const bool jump_v = s.closed_v && std::fabs(q0[1] - q[1]) >= s.jump_v;
            if (!jump_u && !jump_v) continue;
            double x[2][2];
            int count = 0;
            for (int c = 0; c < 2; ++c) {
                if (!(c == 0 ? jump_u : jump_v)) continue;
                if (const KXX_CODE rc = event()) return rc;
                const int o = 1 - c;
                const double range_c = c == 0 ? s.U : s.V, range_o = o == 0 ? s.U : s.V;
                // A falling coordinate means the path left over the upper bound, and cE is q
                // unrolled past it. With u from 0 to 1, q0 at 0.9 and q at 0.1 give cE = 1.1, so
                // the seam at 1 is met halfway and w is the midpoint in the other coordinate.
                const bool down = q[c] < q0[c];
                const double seam_c = down ? b[2 * c + 1] : b[2 * c];
                const double cE = down ? q[c] + range_c : q[c] - range_c;
                double oE = q[o];
                // If the other coordinate jumped too, it is unrolled before interpolating, and w
                // is folded back into range afterwards.
                if (c == 0 ? jump_v : jump_u) oE = q[o] < q0[o] ? q[o] + range_o : q[o] - range_o;
                double w = q0[o] + (oE - q0[o]) * (seam_c - q0[c]) / (cE - q0[c]);
                if (w > b[2 * o + 1]) w -= range_o;
                if (w < b[2 * o]) w += range_o;
                x[count][c] = seam_c, x[count][o] = w;
                ++count;
            }
            const double* X = x[0];
            if (count == 2 && mth_GetSquaredDistance(2, x[1], q) > mth_GetSquaredDistance(2, x[0], q))
                X = x[1];
            double xuv[2] = {X[0], X[1]}, xP[3];
            s.point(xuv[0], xuv[1], xP);
            const double xt = r->crv_parms[i];
            double D[3];
            // The chord must be taken before the cut, which overwrites the slot q points to.
            chord(q0, q, D);
            gdx_parm_run* N = nullptr;
            if (const KXX_CODE rc = gdx__CutRunAtCrossing(s, r, i, xuv, xt, xP, D, tail, &N))
                return rc;
            break;
        }
    }
    return 0;
}
