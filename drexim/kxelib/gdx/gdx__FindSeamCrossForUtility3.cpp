/*
 * Cuts the runs of a curve's parameter-space image where they jump across the seam of a closed
 * surface. Runs go first through gdx__CutStraightRuns; sampled runs then have their false jumps
 * pulled onto the seam, and last are cut at the crossings that remain. gdx__SeamCrossing supplies
 * the cut points, and one GdxSeamSearch carries the bounds, seam iso-curves and tolerances through
 * the stages. The pulling must come before the cutting, which recognises seam samples by exact
 * equality.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

namespace {
// The point where the curve meets the seam between samples i - 1 and i of a run: the closest
// point of the curve and the seam iso-curve, else interpolated and projected onto the curve.
KXX_CODE gdx__SeamCrossing(GdxSeamSearch& s, const gdx_parm_run* r, int i, int dir, bool other_jump,
                           double t0, double t1, double* uv, double* tc, double* Pc) {
    const double* b = s.b;
    const int c = dir, o = 1 - dir;  // c: the seam coordinate, o: the one along the seam
    const double* q0 = r->uv_pnts + 2 * (i - 1);
    const double* q1 = r->uv_pnts + 2 * i;
    const double ti0 = r->crv_parms[i - 1], ti1 = r->crv_parms[i];
    const bool unb_o = o == 1 ? s.unb_v != 0 : s.unb_u != 0;
    // An unbounded direction has no ends to use, so a window of one unit either side of sample i
    // stands in.
    const double lo = unb_o ? q1[o] - 1.0 : b[2 * o], hi = unb_o ? q1[o] + 1.0 : b[2 * o + 1];
    if (const KXX_CODE rc = s.seam_curve(dir, lo, hi)) return rc;
    const double wlo = s.window[dir][0], whi = s.window[dir][1];
    double sr[2];
    gdx_GetCurvePBounds(0, s.iso[dir], sr);
    // Converts a length along the seam in surface parameters to the iso-curve's own parameter: a
    // window of 0 to 2 on a curve running from 0 to 1 gives 0.5. The window must not have zero
    // length.
    const double k = (sr[1] - sr[0]) / (whi - wlo);
    // The search starts midway, then at sample i - 1, then at sample i, and the first result
    // between the two samples' curve parameters is taken.
    for (const double w : {0.5, 0.0, 1.0}) {
        const double ts = w * ti1 + (1 - w) * ti0;
        // When the other coordinate jumps too, a mean of 0.98 and 0.02 would land at 0.5, far from
        // both, so the window's low end is the start.
        const double os = other_jump ? wlo : w * q1[o] + (1 - w) * q0[o];
        const double ss = os == wlo ? sr[0] : os == whi ? sr[1] : sr[0] + k * (os - wlo);
        const double ranges[4] = {t0, t1, sr[0], sr[1]};
        double tt = 0, sc = 0, C[3], P[3];
        const int it = gdx__LocMinDistance2Curves(0, s.curve, s.iso[dir], ts, ss, ranges, 17,
                                                  5e-5, s.mspt, &tt, &sc, C, P);
        if (it > 0 && ti0 <= tt && tt <= ti1) {
            uv[c] = b[2 * c];
            uv[o] = sc == sr[0] ? wlo : sc == sr[1] ? whi : wlo + (sc - sr[0]) / k;
            *tc = tt;
            std::memcpy(Pc, P, sizeof P);
            return 0;
        }
    }
    const double range_c = c == 0 ? s.U : s.V, range_o = o == 0 ? s.U : s.V;
    // A rise from 0.1 to 0.9 on a range of 1 means the low seam was crossed: cE becomes -0.1 and
    // the seam at 0 lies halfway, so uv[o] is taken midway too.
    const double seam = q1[c] > q0[c] ? b[2 * c] : b[2 * c + 1];
    const double cE = q1[c] > q0[c] ? q1[c] - range_c : q1[c] + range_c;
    double oE = q1[o];
    if (other_jump) oE = q1[o] <= q0[o] ? q1[o] + range_o : q1[o] - range_o;
    uv[c] = b[2 * c];
    uv[o] = q0[o] + (oE - q0[o]) * (seam - q0[c]) / (cE - q0[c]);
    gdx_EvalSurfacePnt(0, s.surface, uv[0], uv[1], Pc);
    double F[3];
    *tc = 0.5 * (ti0 + ti1);
    gdx_ProjectPointCurve(0, s.curve, Pc, *tc, 15, F, tc);
    return 0;
}
}  // namespace

KXX_CODE gdx__FindSeamCrossForUtility3(int options, int model, MDA_PTR surface,
                                       MDA_PTR curve, double t0, double t1, gdx_parm_run** head,
                                       gdx_parm_run** tail, double tol_u, double tol_v,
                                       double dev_tol, int* poles, double iso_tol) {
    GdxSeamSearch s;
    s.model = model, s.curve = curve, s.poles = poles, s.iso_tol = iso_tol;
    if (const KXX_CODE rc = s.open(surface)) return rc;
    if (const KXX_CODE rc = gdx_SurfaceIsInfinite(0, surface, &s.unb_u, &s.unb_v)) return rc;
    s.mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);

    if (const KXX_CODE rc = gdx__CutStraightRuns(s, *head, tol_u, tol_v, tail)) return rc;

    // Jumps inside sampled runs that do not lead away from the seam are taken back onto it.
    for (gdx_parm_run* r = *head; r != nullptr; r = r->next) {
        const int n = r->num_of_pnts;
        if (n <= 2) continue;
        double* uv = r->uv_pnts;
        for (int c = 0; c < 2; ++c) {
            std::vector<int> jumps;
            const double jump = c == 0 ? s.jump_u : s.jump_v;
            // The stored indices point into the flat uv array, and the step from sample 0 to
            // sample 1 is left out.
            for (int i = 1; i <= n - 2; ++i)
                if (std::fabs(uv[2 * (i + 1) + c] - uv[2 * i + c]) > jump) jumps.push_back(2 * i + c);
            const double lo = s.b[2 * c], hi = s.b[2 * c + 1];
            const int o = 1 - c;
            const bool unb_o = o == 1 ? s.unb_v != 0 : s.unb_u != 0;
            for (std::size_t k = 0; k < jumps.size();) {
                const int first = jumps[k] + 2;
                const int last = k + 1 == jumps.size() ? 2 * (n - 1) + c : jumps[k + 1];
                const double centre = uv[first - c + o];
                const double iso_lo = unb_o ? centre - 1.0 : s.b[2 * o];
                const double iso_hi = unb_o ? centre + 1.0 : s.b[2 * o + 1];
                int valid = 1;
                gdx__MTPSeamCrossingIsValid(c == 0 ? 32 : 0, model, surface, curve, &s.iso[c],
                                            first, last, uv, lo, hi, iso_lo, iso_hi, dev_tol,
                                            s.mspt, iso_tol, 10, &valid);
                // gdx__SeamCrossing divides by the window's length, so an iso-curve present
                // without a window gets the bounds just used.
                if (s.iso[c] != 0 && s.window[c][1] == s.window[c][0])
                    s.window[c][0] = iso_lo, s.window[c][1] = iso_hi;
                if (valid) {
                    ++k;
                    continue;
                }
                // The stretch goes to the side where the sample before the jump lies: in 0.98,
                // 0.99, 0.01, 0.02, 0.97 on a range of 0 to 1, the 0.01 and 0.02 become 1. That
                // removes the jump back as well, hence k moves on by two.
                const double w = uv[jumps[k]] < 0.5 * (lo + hi) ? lo : hi;
                for (int p = first; p <= last; p += 2) uv[p] = w;
                k += 2;
            }
        }
    }

    int total = 0, events = 0;
    for (const gdx_parm_run* r = *head; r != nullptr; r = r->next) total += r->num_of_pnts;
    // Following a NURBS curve the caller acts on the code: converting the reversed curve after
    // too many jumps in v.
    const bool following = (options & GDX_SEAM_CURVE_FOLLOWING) != 0;
    const auto event = [&](bool in_v = false) -> KXX_CODE {
        // Handling more seam samples and jumps than there were samples at the start ends the
        // search, so repeated cutting cannot go on without end.
        if (++events <= total) return 0;
        if (!following) return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        return in_v ? GDX_TOO_MANY_SEAM_JUMPS : GDX_NOCONVERGE;
    };
    for (gdx_parm_run* r = *head; r != nullptr; r = r->next) {
        const int n = r->num_of_pnts;
        if (n <= 2) continue;
        for (int i = 1; i < n; ++i) {
            double* q = r->uv_pnts + 2 * i;
            const double* q0 = q - 2;
            // A sample exactly on the seam serves as the cut itself, provided the next one jumps
            // away or the run ends there.
            const bool seam_u = s.closed_u && (q[0] == s.b[0] || q[0] == s.b[1]) &&
                                (i == n - 1 || std::fabs(q[2] - q[0]) > s.jump_u);
            const bool seam_v = s.closed_v && (q[1] == s.b[2] || q[1] == s.b[3]) &&
                                (i == n - 1 || std::fabs(q[3] - q[1]) > s.jump_v);
            if (seam_u || seam_v) {
                if (const KXX_CODE rc = event()) return rc;
                double D[3];
                s.tangent(r->crv_parms[i], true, D);
                if (const KXX_CODE rc = s.settle(GDX_PARM_ARRIVING, q, D, q0[0], q0[1])) return rc;
                if (i == n - 1) break;
                gdx_parm_run* N = nullptr;
                if (const KXX_CODE rc = gdx__SplitRunAt(r, i, tail, &N)) return rc;
                // The shared point is settled again for the new run, this time against the sample
                // that follows it.
                if (const KXX_CODE rc =
                        s.settle(0, N->uv_pnts, D, N->uv_pnts[2], N->uv_pnts[3]))
                    return rc;
                break;
            }
            const bool jump_u = s.closed_u && std::fabs(q0[0] - q[0]) >= s.jump_u;
            const bool jump_v = s.closed_v && std::fabs(q0[1] - q[1]) >= s.jump_v;
            if (!jump_u && !jump_v) continue;
            double cuv[2][2], ct[2], cP[2][3];
            int count = 0;
            for (int dir = 0; dir < 2; ++dir) {
                if (!(dir == 0 ? jump_u : jump_v)) continue;
                if (const KXX_CODE rc = event(dir == 1)) return rc;
                if (const KXX_CODE rc =
                        gdx__SeamCrossing(s, r, i, dir, dir == 0 ? jump_v : jump_u, t0, t1,
                                          cuv[count], &ct[count], cP[count]))
                    return rc;
                double D[3];
                s.tangent(ct[count], false, D);
                if (const KXX_CODE rc = s.settle(GDX_PARM_ARRIVING, cuv[count], D, q0[0], q0[1]))
                    return rc;
                ++count;
            }
            // A crossing this close to the first sample would cut off a piece within the
            // tolerance, so no cut is made here.
            if (i == 1 && mth_GetDistance(2, r->uv_pnts, cuv[0]) <= dev_tol) continue;
            double xuv[2] = {cuv[0][0], cuv[0][1]}, xt = ct[0], xP[3];
            std::memcpy(xP, cP[0], sizeof xP);
            // Crossing both seams in one step puts the cut at their corner: u from the first
            // crossing, v from the second, with the curve parameter averaged and the point
            // evaluated anew.
            if (count == 2) {
                xt = 0.5 * (ct[0] + ct[1]);
                xuv[1] = cuv[1][1];
                gdx_EvalSurfacePnt(0, surface, xuv[0], xuv[1], xP);
            }
            double D[3];
            s.tangent(xt, false, D);
            gdx_parm_run* N = nullptr;
            if (const KXX_CODE rc = gdx__CutRunAtCrossing(s, r, i, xuv, xt, xP, D, tail, &N))
                return rc;
            // The rest of the run is not looked at here: N must follow r in the list to be
            // searched for further crossings.
            break;
        }
    }
    return 0;
}
