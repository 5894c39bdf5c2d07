/*
 * Cuts a sampled curve's surface parameters into runs where the curve meets a pole edge, because
 * such an edge is a single point in space and the parameter along it may jump there. The last
 * sample is first snapped to a near pole edge; one pass then treats samples lying on a pole and
 * jumps across a pole between two samples. run_ends receives the last index of each run, and since
 * n is passed by value its final entry is how the caller learns the new sample count. uv, t and S
 * need spare room, as a pole sample before the last one is duplicated.
 */
#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__LocatePolesForUtility3(int flags, MDA_PTR surface, MDA_PTR curve, double t_start,
                                     double t_end, int n, double* uv, double* t, double* S,
                                     int* pole_flags, int start_pole_code, double m, double p,
                                     int* run_count, int* run_ends, int* end_at_pole,
                                     int* pole_count, double* pole_parms) {
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    const double eu = p * (b[1] - b[0]), ev = p * (b[3] - b[2]);
    // A change of at least 0.4 of the span between neighbours counts as a jump: 144 on a u range
    // of [0, 360].
    const double ju = 0.4 * (b[1] - b[0]), jv = 0.4 * (b[3] - b[2]);
    const double step = (t_end - t_start) / (n - 1);
    *run_count = *pole_count = *end_at_pole = 0;
    // While this holds, further samples on a pole edge make no cut, so a stretch along the edge is
    // cut only once.
    bool prev_at_pole = start_pole_code != 0;
    const int* pf = pole_flags;  // v_min, u_max, v_max, u_min
    const auto U = [&](int i) -> double& { return uv[2 * i]; };
    const auto V = [&](int i) -> double& { return uv[2 * i + 1]; };
    const auto run_end = [&](int i) {
        if (*run_count >= kGdxMaxSpanRuns) return false;
        run_ends[(*run_count)++] = i;
        return true;
    };
    // Passes the sample's uv by address with the curve tangent at tp and a reference uv. Arriving
    // placements ask for the left tangent, leaving ones do not.
    const auto place = [&](int options, int i, double tp, bool left, double ref_u, double ref_v) {
        double T[3];
        gdx__CurveTangent(curve, tp, left, T);
        return gdx__GenModelToParmBndyUtility(options, surface, &U(i), &V(i), T, ref_u, ref_v,
                                              pole_flags);
    };

    // A last sample that nearly reaches a pole edge its predecessor keeps away from is put on it.
    const int L = n - 1;
    // The snap must give the exact bound because the edge test below compares with ==. With u in
    // [0, 100] and p = 0.01, a last u of 0.6 after 5 becomes 0, but after 0.8 it stays.
    if (L > 0) {
        if (pf[3] && U(L) - b[0] <= eu && U(L - 1) - b[0] > eu) U(L) = b[0];
        if (pf[1] && b[1] - U(L) <= eu && b[1] - U(L - 1) > eu) U(L) = b[1];
        if (pf[0] && V(L) - b[2] <= ev && V(L - 1) - b[2] > ev) V(L) = b[2];
        if (pf[2] && b[3] - V(L) <= ev && b[3] - V(L - 1) > ev) V(L) = b[3];
    }

    for (int i = 1; i < n; ++i) {
        const double u = U(i), v = V(i), ti = t[i];
        const bool on_edge = (u == b[0] && pf[3]) || (u == b[1] && pf[1]) ||
                             (v == b[2] && pf[0]) || (v == b[3] && pf[2]);
        if (on_edge) {
            if (prev_at_pole) continue;
            prev_at_pole = true;
            if (*run_count >= kGdxMaxSpanRuns) return GDX_NOCONVERGE;
            if (const KXX_CODE rc =
                    place(flags | GDX_PARM_ARRIVING, i, ti, true, U(i - 1), V(i - 1)))
                return rc;
            if (i == n - 1) {
                *end_at_pole = 1;
                // Room was checked above, so the result needs no test.
                run_end(i);
                continue;
            }
            // The pole sample ends one run and, copied, starts the next.
            std::memmove(uv + 2 * (i + 1), uv + 2 * i, sizeof(double) * 2 * (n - i));
            std::memmove(t + i + 1, t + i, sizeof(double) * (n - i));
            std::memmove(S + 3 * (i + 1), S + 3 * i, sizeof(double) * 3 * (n - i));
            // With three samples and the pole at index 1 there are now four: the first run ends at
            // 1 and the next starts at the copy, 2. The copy takes the sample after it as
            // reference, where the arriving one took the sample before.
            ++n;
            if (*pole_count < kGdxMaxSpanRuns) pole_parms[(*pole_count)++] = ti;
            if (const KXX_CODE rc = place(flags, i + 1, ti, false, U(i + 2 < n ? i + 2 : i + 1),
                                          V(i + 2 < n ? i + 2 : i + 1)))
                return rc;
            run_end(i);
            ++i;
            continue;
        }

        // A jump across a pole between two samples: the pole point nearest the curve there.
        bool accepted = false;
        for (int dir = 0; dir < 2 && !accepted; ++dir) {
            const bool along_u = dir == 0;  // u jumps: the pole is a v edge
            if (std::fabs((along_u ? U(i - 1) : V(i - 1)) - (along_u ? u : v)) <
                (along_u ? ju : jv))
                continue;
            const double w = along_u ? v : u, lo = along_u ? b[2] : b[0],
                         hi = along_u ? b[3] : b[1], j = along_u ? jv : ju;
            const bool lo_pole = along_u ? pf[0] : pf[3], hi_pole = along_u ? pf[2] : pf[1];
            double bound = 0.0;
            bool have = false;
            // The sample must also lie within half a jump of the pole edge: for v in [0, 180] that
            // is below 36 or above 144.
            if (lo_pole && w < lo + 0.5 * j) bound = lo, have = true;
            if (hi_pole && w > hi - 0.5 * j) bound = hi, have = true;
            if (!have) continue;
            double Q[3], F[3], tp = 0.0;
            if (along_u)
                gdx_EvalSurfacePnt(0, surface, u, bound, Q);
            else
                gdx_EvalSurfacePnt(0, surface, bound, v, Q);
            gdx_ProjectPointCurve(0, curve, Q, ti - 0.5 * step, 15, F, &tp);
            // The foot must fall between the two samples, assuming even spacing, and m is compared
            // with a squared distance. The negated test also rejects a NaN.
            if (!(ti - step <= tp && tp <= ti && mth_GetSquaredDistance(3, Q, F) <= m)) continue;
            accepted = true;
            if (*run_count >= kGdxMaxSpanRuns) return GDX_NOCONVERGE;
            const double side = w < lo + 0.5 * j ? lo : hi;
            const auto put = [&](int k, double tk) {
                t[k] = tk;
                std::memcpy(S + 3 * k, Q, sizeof Q);
                (along_u ? V(k) : U(k)) = side;
            };
            if (i == n - 1) {
                *end_at_pole = 1;
                // The last sample keeps t_end rather than tp, so the final run still reaches the
                // end of the curve's range.
                put(i, t_end);
                if (const KXX_CODE rc =
                        place(flags | GDX_PARM_ARRIVING, i, t_end, true, U(i - 1), V(i - 1)))
                    return rc;
                run_end(i);
            } else {
                if (*pole_count < kGdxMaxSpanRuns) pole_parms[(*pole_count)++] = tp;
                // Nothing is inserted here: the samples on either side of the jump both move to
                // the pole, one ending a run and the other starting the next. Each keeps its own
                // coordinate along the edge, which then serves as its reference.
                put(i - 1, tp);
                put(i, tp);
                if (const KXX_CODE rc =
                        place(flags | GDX_PARM_ARRIVING, i - 1, tp, true, U(i - 1), V(i - 1)))
                    return rc;
                if (const KXX_CODE rc = place(flags, i, tp, false, U(i), V(i))) return rc;
                run_end(i - 1);
            }
            prev_at_pole = true;
        }
        if (!accepted) prev_at_pole = false;
    }
    if (!*end_at_pole && !run_end(n - 1)) return GDX_NOCONVERGE;
    return 0;
}
