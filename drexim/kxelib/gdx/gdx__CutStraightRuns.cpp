/*
 * Cuts two-point runs whose second point lies beyond the bounds of a closed direction, so that one
 * piece ends on the seam and the next starts from the opposite bound. Only the second point is
 * tested, so the first must already lie within the bounds. The walk fetches the next run before
 * cutting and therefore does not revisit inserted pieces.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_parmspace_int.h"

namespace {
KXX_CODE gdx__CutStraightRun(GdxSeamSearch& s, gdx_parm_run* r, double tol_u, double tol_v,
                             gdx_parm_run** tail) {
    const double* b = s.b;
    double* P0 = r->uv_pnts;
    double* P1 = r->uv_pnts + 2;
    double end_xyz[3];
    // Slot 1 is overwritten when a crossing is found, so the true end point and its parameter are
    // saved for the last piece.
    std::memcpy(end_xyz, r->model_pnts + 3, sizeof end_xyz);
    const double t_end = r->crv_parms[1];
    const auto snap = [](bool closed, double& x, double lo, double hi, double tol) {
        if (!closed) return;
        // An overshoot within tolerance lands on the bound itself and causes no cut for a tiny
        // piece.
        if (x > hi && x <= hi + tol) x = hi;
        if (x < lo && x >= lo - tol) x = lo;
    };
    // Along one coordinate: c the coordinate that runs, o the one that is held.
    for (int c = 1; c >= 0; --c) {
        const int o = 1 - c;
        const double tol_o = o == 0 ? tol_u : tol_v, tol_c = c == 0 ? tol_u : tol_v;
        if (std::fabs(P0[o] - P1[o]) > tol_o) continue;
        P1[o] = std::clamp(P1[o], b[2 * o], b[2 * o + 1]);
        const bool closed = c == 0 ? s.closed_u != 0 : s.closed_v != 0;
        const double lo = b[2 * c], hi = b[2 * c + 1];
        snap(closed, P1[c], lo, hi, tol_c);
        if (!closed || (P1[c] >= lo && P1[c] <= hi)) return 0;
        const bool above = P1[c] > hi;
        double start[2], end[2], S[3];
        start[o] = end[o] = P1[o];
        start[c] = above ? lo : hi;
        // Carries the overshoot over to the other side, and must come before P1[c] is reset. With
        // u from 0 to 1 and an end at 1.25, the run stops at 1 and the new one goes from 0 to
        // 0.25.
        end[c] = above ? lo + (P1[c] - hi) : hi - (lo - P1[c]);
        P1[c] = above ? hi : lo;
        s.point(P1[0], P1[1], S);
        std::memcpy(r->model_pnts + 3, S, sizeof S);
        gdx_parm_run* N = nullptr;
        if (const KXX_CODE rc = gdx__InsertRunAfter(r, 2, tail, &N)) return rc;
        gdx__SetRunPoint(N, 0, start, t_end, S);
        gdx__SetRunPoint(N, 1, end, t_end, end_xyz);
        return 0;
    }

    // A diagonal piece: its crossings with the seams in the order they are met.
    struct Crossing {
        double uv[2];
        int kind;  // 1 u seam, 2 v seam, 3 corner
    } x[2];
    int count = 0;
    const double u0 = P0[0], v0 = P0[1];
    // Neither difference can be zero with non-negative tolerances, because the loop above returns
    // for such runs. The divisions by it and by slope depend on this.
    const double slope = (P1[1] - v0) / (P1[0] - u0);
    if (s.closed_u) {
        if (P1[0] < b[0] && P1[0] >= b[0] - tol_u) P1[0] = b[0];
        if (P1[0] > b[1] && P1[0] <= b[1] + tol_u) P1[0] = b[1];
        if (P1[0] < b[0]) x[count++] = {{b[0], v0 + slope * (b[0] - u0)}, 1};
        if (P1[0] > b[1]) x[count++] = {{b[1], v0 + slope * (b[1] - u0)}, 1};
    }
    if (s.closed_v) {
        if (P1[1] < b[2] && P1[1] >= b[2] - tol_v) P1[1] = b[2];
        if (P1[1] > b[3] && P1[1] <= b[3] + tol_v) P1[1] = b[3];
        const auto add = [&](double v) {
            Crossing c{{u0 + (v - v0) / slope, v}, 2};
            // After a u crossing the v crossing may lie beyond the u bounds, so it is folded back
            // by one period.
            if (count == 1) {
                if (c.uv[0] < b[0]) c.uv[0] += s.U;
                if (c.uv[0] > b[1]) c.uv[0] -= s.U;
            }
            x[count++] = c;
        };
        if (P1[1] < b[2]) add(b[2]);
        if (P1[1] > b[3]) add(b[3]);
    }
    if (count == 0) return 0;
    if (count == 2 && std::fabs(x[0].uv[0] - x[1].uv[0]) <= tol_u &&
        std::fabs(x[0].uv[1] - x[1].uv[1]) <= tol_v) {
        // With two crossings x[0] began as the u seam and x[1] as the v seam, so the corner takes
        // u from the first and v from the second.
        x[0] = {{x[0].uv[0], x[1].uv[1]}, 3};
        count = 1;
    }
    if (count == 2 && std::fabs(x[1].uv[0] - u0) < std::fabs(x[0].uv[0] - u0)) std::swap(x[0], x[1]);
    // P1 points into slot 1 of r, which the first round of the loop replaces.
    const double E[2] = {P1[0], P1[1]};
    gdx_parm_run* cur = r;
    for (int k = 0; k < count; ++k) {
        double S[3];
        s.point(x[k].uv[0], x[k].uv[1], S);
        gdx__SetRunPoint(cur, 1, x[k].uv, t_end, S);
        double start[2] = {x[k].uv[0], x[k].uv[1]};
        // The next piece starts on the opposite bound of the seam crossed: u only for kind 1, v
        // only for kind 2, both for a corner.
        if (x[k].kind != 2) start[0] = x[k].uv[0] == b[0] ? b[1] : b[0];
        if (x[k].kind != 1) start[1] = x[k].uv[1] == b[2] ? b[3] : b[2];
        gdx_parm_run* N = nullptr;
        if (const KXX_CODE rc = gdx__InsertRunAfter(cur, 2, tail, &N)) return rc;
        s.point(start[0], start[1], S);
        gdx__SetRunPoint(N, 0, start, t_end, S);
        // The new run has just its first point so far; the next round or the final step fills in
        // the second.
        cur = N;
    }
    double end[2] = {E[0], E[1]};
    const bool both = count == 2;
    // Folds the end by one period in each direction crossed: with u from 0 to 1, 1.2 becomes 0.2.
    if (both || x[0].kind != 2) end[0] += end[0] < b[0] ? s.U : -s.U;
    if (both || x[0].kind != 1) end[1] += end[1] < b[2] ? s.V : -s.V;
    gdx__SetRunPoint(cur, 1, end, t_end, end_xyz);
    return 0;
}
}  // namespace

KXX_CODE gdx__CutStraightRuns(GdxSeamSearch& s, gdx_parm_run* head, double tol_u, double tol_v,
                              gdx_parm_run** tail) {
    for (gdx_parm_run* r = head; r != nullptr;) {
        gdx_parm_run* after = r->next;
        if (r->num_of_pnts == 2)
            if (const KXX_CODE rc = gdx__CutStraightRun(s, r, tol_u, tol_v, tail)) return rc;
        r = after;
    }
    return 0;
}
