/*
 * Splits a list of (u, v) points into runs where the path reaches or passes a pole, that is, a
 * boundary edge flagged in pf. A point on a pole is duplicated, one copy closing a run and the
 * other opening the next; a jump past a pole has its neighbouring points moved onto the edge.
 * run_ends receives the index of the last point of a run. Since count can grow, uv and map need
 * room for the copies.
 */
#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__CutPointsAtPoles(const GdxPoleCut& s, int* count, double* uv, int* map,
                               const double* model_pnts, int start_pole_code, int* run_count,
                               int* run_ends) {
    *run_count = 0;
    const double* b = s.b;
    const double ru = b[1] - b[0], rv = b[3] - b[2];
    const double snap_u = s.snap_u, snap_v = s.snap_v;
    const int* pf = s.pf;  // v_min, u_max, v_max, u_min
    int n = *count;
    const auto U = [&](int i) -> double& { return uv[2 * i]; };
    const auto V = [&](int i) -> double& { return uv[2 * i + 1]; };
    const auto M = [&](int i) { return model_pnts + 3 * map[i]; };
    const auto record = [&](int i) {
        if (*run_count >= kGdxMaxSpanRuns) return false;
        run_ends[(*run_count)++] = i;
        return true;
    };
    const auto place = [&](int options, int i, const double* dir, int ref) {
        return s.place(options, uv + 2 * i, dir, U(ref), V(ref));
    };

    const int L = n - 1;
    // The last point is snapped only if its predecessor is outside the snap distance. With b[0] =
    // 0 and snap_u = 0.01, a last u of 0.004 moves to 0 after 0.3 but stays after 0.008.
    if (L > 0) {
        if (pf[3] && U(L) - b[0] <= snap_u && U(L - 1) - b[0] > snap_u) U(L) = b[0];
        if (pf[1] && b[1] - U(L) <= snap_u && b[1] - U(L - 1) > snap_u) U(L) = b[1];
        if (pf[0] && V(L) - b[2] <= snap_v && V(L - 1) - b[2] > snap_v) V(L) = b[2];
        if (pf[2] && b[3] - V(L) <= snap_v && b[3] - V(L - 1) > snap_v) V(L) = b[3];
    }

    bool prev_at_pole = start_pole_code != 0, end_at_pole = false;
    for (int i = 1; i < n; ++i) {
        // The comparisons are exact, so a point counts as polar only when it sits precisely on the
        // bound. Below, it matters only whether code is nonzero.
        int code = 0;
        if (U(i) == b[0] && pf[3]) code = 4;
        if (U(i) == b[1] && pf[1]) code = 2;
        if (V(i) == b[2] && pf[0]) code = 1;
        if (V(i) == b[3] && pf[2]) code = 3;
        if (code != 0) {
            // Successive points on a pole belong to one arrival and cause no further cut.
            if (prev_at_pole) continue;
            prev_at_pole = true;
            if (*run_count >= kGdxMaxSpanRuns) return GDX_BADDATA;
            double dir[3];
            mth_SubtractVector(3, M(i), M(i - 1), dir);
            if (const KXX_CODE rc = place(GDX_PARM_ARRIVING, i, dir, i - 1)) return rc;
            if (i == n - 1) {
                end_at_pole = true;
                record(i);
                continue;
            }
            // The pole point ends one run and, copied, starts the next.
            std::memmove(uv + 2 * (i + 1), uv + 2 * i, sizeof(double) * 2 * (n - i));
            std::memmove(map + i + 1, map + i, sizeof(int) * (n - i));
            // From here i is the copy and i - 1 the original. With five points and the pole at
            // index 2, n becomes 6, point 2 ends a run and point 3 starts the next.
            ++n, ++i;
            mth_SubtractVector(3, M(i + 1), M(i), dir);
            if (const KXX_CODE rc = place(0, i, dir, i + 1)) return rc;
            record(i - 1);
            continue;
        }
        bool crossed = false;
        for (int dir_k = 0; dir_k < 2 && !crossed; ++dir_k) {
            const bool along_u = dir_k == 0;  // a jump in u: the pole is a v edge
            // c is the coordinate that jumps and o the one that tells how close the path is to the
            // pole.
            const int c = along_u ? 0 : 1, o = 1 - c;
            const double range_c = along_u ? ru : rv, range_o = along_u ? rv : ru;
            // A step below 40 percent of the range counts as ordinary movement.
            if (std::fabs(uv[2 * (i - 1) + c] - uv[2 * i + c]) < 0.4 * range_c) continue;
            const double w = uv[2 * i + o], lo = b[2 * o], hi = b[2 * o + 1];
            const bool lo_pole = along_u ? pf[0] : pf[3], hi_pole = along_u ? pf[2] : pf[1];
            double bound = 0.0;
            bool have = false;
            // Only a pole within 20 percent of the range is considered: with v from 0 to 1, w =
            // 0.15 tests the low edge.
            if (lo_pole && w < lo + 0.2 * range_o) bound = lo, have = true;
            if (hi_pole && w > hi - 0.2 * range_o) bound = hi, have = true;
            if (!have) continue;
            double Q[3], A[3], B[3], F[3], at = 0.0, q[2];
            q[c] = uv[2 * i + c], q[o] = bound;
            s.eval(q[0], q[1], Q);
            s.eval(U(i - 1), V(i - 1), A);
            s.eval(U(i), V(i), B);
            // at locates the pole's projection on the chord from A to B. Outside 0 to 1 the chord
            // does not pass the pole, and rounding noise at the ends is removed first.
            mth_PointToLine(0, A, B, Q, F, &at);
            if (std::fabs(at) <= 1e-13) at = 0.0;
            if (std::fabs(at - 1.0) <= 1e-13) at = 1.0;
            if (at < 0.0 || at > 1.0) continue;
            double Fs[3];
            s.foot(F, Fs);
            if (mth_PointIn3PtPlane(A, B, Q, Fs, gdx_Tol(MODEL_SPACE_PNT_TOL)) != 1) continue;
            crossed = true;
            if (*run_count >= kGdxMaxSpanRuns) return GDX_BADDATA;
            const double side = w < lo + 0.2 * range_o ? lo : hi;
            double d[3];
            // A last point is itself moved onto the pole and ends the run. Otherwise points i - 1
            // and i both move there, ending one run and starting the next without adding a point.
            if (i == n - 1) {
                end_at_pole = true;
                uv[2 * i + o] = side;
                mth_SubtractVector(3, M(i), M(i - 1), d);
                if (const KXX_CODE rc = place(GDX_PARM_ARRIVING, i, d, i - 1)) return rc;
                record(i);
            } else {
                uv[2 * (i - 1) + o] = side, uv[2 * i + o] = side;
                mth_SubtractVector(3, Q, M(i - 1), d);
                if (const KXX_CODE rc = place(GDX_PARM_ARRIVING, i - 1, d, i - 1))
                    return rc;
                mth_SubtractVector(3, M(i), Q, d);
                if (const KXX_CODE rc = place(0, i, d, i)) return rc;
                record(i - 1);
            }
            // Point i now lies on the pole, so a following polar point must not cut again.
            prev_at_pole = true;
        }
        if (!crossed) prev_at_pole = false;
    }
    // A path that does not end with a pole cut still needs its last run closed.
    if (!end_at_pole && !record(n - 1)) return GDX_BADDATA;
    *count = n;
    return 0;
}
