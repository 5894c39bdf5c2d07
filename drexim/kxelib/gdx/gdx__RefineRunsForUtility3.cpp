/*
 * Prepares each run of a list for fitting: long chords in (u, v) are split with new points, and
 * the fit parameters become normalised chord length. A first pass counts the pieces per chord, so
 * the replacement block is allocated once at its final size. New points come from projecting the
 * curve onto the surface, except beside a pole, where a quadratic arc in (u, v) supplies them.
 * Seam jumps are then repaired, the parameters computed, and points too close to their predecessor
 * dropped. Runs are changed one after another, so an error leaves the earlier ones already
 * refined.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"

namespace {
double gdx__Chord(const gdx_parm_run* r, int i) {
    return mth_GetDistance(2, r->uv_pnts + 2 * (i - 1), r->uv_pnts + 2 * i);
}

// Copies point `from` of a run into place `to` of another, all four arrays.
void gdx__CopyRunPoint(const gdx_parm_run* a, int from, gdx_parm_run* b, int to) {
    std::memcpy(b->uv_pnts + 2 * to, a->uv_pnts + 2 * from, sizeof(double) * 2);
    b->crv_parms[to] = a->crv_parms[from];
    b->fit_parms[to] = a->fit_parms[from];
    std::memcpy(b->model_pnts + 3 * to, a->model_pnts + 3 * from, sizeof(double) * 3);
}

// Removes point i of a run of n points (the later points move down).
void gdx__RemoveRunPoint(gdx_parm_run* r, int i, int n) {
    // The ranges overlap, hence memmove; removing the last point gives a tail of 0 and moves
    // nothing.
    const int tail = n - i - 1;
    std::memmove(r->uv_pnts + 2 * i, r->uv_pnts + 2 * (i + 1), sizeof(double) * 2 * tail);
    std::memmove(r->crv_parms + i, r->crv_parms + i + 1, sizeof(double) * tail);
    std::memmove(r->fit_parms + i, r->fit_parms + i + 1, sizeof(double) * tail);
    std::memmove(r->model_pnts + 3 * i, r->model_pnts + 3 * (i + 1), sizeof(double) * 3 * tail);
}

// The comparison is exact, so a pole is recognised only when the run carries the very same double
// as the list.
bool gdx__IsPoleParm(double t, int count, const double* parms) {
    return std::find(parms, parms + count, t) != parms + count;
}
}  // namespace

KXX_CODE gdx__RefineRunsForUtility3(const GdxSpanFrame& f, gdx_parm_run* head, int end_at_pole,
                                    int pole_count, const double* pole_parms) {
    const double* b = f.b;
    for (gdx_parm_run* r = head; r != nullptr; r = r->next) {
        int n = r->num_of_pnts;
        // Two points can only map to 0 and 1, so such a run is never split, however long its
        // chord.
        if (n == 2 && r->fit_parms != nullptr) {
            r->fit_parms[0] = 0.0, r->fit_parms[1] = 1.0;
            continue;
        }
        if (n < 2 || r->fit_parms == nullptr) continue;
        std::vector<int> split(n, 1);
        double Lc = 0.0;
        for (int i = 1; i < n; ++i) Lc += gdx__Chord(r, i);
        const double a = Lc / (n - 1);
        int E = 0;
        for (int i = 1; i < n; ++i) {
            // Pieces double until each is at most twice the average chord: with an average of 1, a
            // chord of 5 goes from 1 to 2 to 4 pieces and adds 3 points. If all points coincide,
            // both sides are 0 and nothing is split.
            const double c = gdx__Chord(r, i);
            while (c > 2.0 * a * split[i]) split[i] *= 2;
            E += split[i] - 1;
        }
        if (E > 0) {
            // An end counts as a pole either through the frame's knowledge of the curve's own ends
            // or because its parameter is in the list.
            const bool starts_at_pole =
                (r->crv_parms[0] == f.t_start && f.start_pole_code != 0) ||
                gdx__IsPoleParm(r->crv_parms[0], pole_count, pole_parms);
            const bool ends_at_pole = (r->crv_parms[n - 1] == f.t_end && end_at_pole) ||
                                      gdx__IsPoleParm(r->crv_parms[n - 1], pole_count, pole_parms);
            const int m = n + E;
            // Seven doubles per point: two for uv, one curve parameter, one fit parameter and
            // three for the model point.
            auto* block =
                static_cast<double*>(std::calloc(7 * static_cast<std::size_t>(m), sizeof(double)));
            if (block == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
            gdx_parm_run out{};
            gdx__SetParmRunBlock(&out, m, block);
            int w = 0;
            for (int i = 0; i + 1 < n; ++i) {
                gdx__CopyRunPoint(r, i, &out, w++);
                const int pieces = split[i + 1];
                if (pieces == 1) continue;
                const double ti = r->crv_parms[i], tj = r->crv_parms[i + 1];
                const double* A0 = r->uv_pnts + 2 * i;
                const double* B0 = r->uv_pnts + 2 * (i + 1);
                const bool first_form = i == 0 && starts_at_pole;
                const bool last_form = !first_form && i + 2 == n && ends_at_pole;
                if (first_form || last_form) {
                    // A quadratic arc leaving (or reaching) the pole point along the axis of the
                    // chord's larger component, tangent to the curve at its other end.
                    const int at = first_form ? i + 1 : i;
                    double T[6] = {}, W[2] = {0, 0};
                    gdx_EvalCurveDerivs(first_form ? GDX_EVAL_LEFT : 0, f.curve,
                                        r->crv_parms[at], 1, T);
                    if (const KXX_CODE rc =
                            gdx__ModVecSurfToParmVec(0, f.surface, r->uv_pnts[2 * at],
                                                     r->uv_pnts[2 * at + 1], T + 3, W)) {
                        // Only the new block has been written so far, so freeing it leaves the
                        // current run as it was.
                        std::free(block);
                        return rc;
                    }
                    const double X[2] = {std::fabs(A0[0] - B0[0]) >= std::fabs(A0[1] - B0[1])
                                             ? 1.0
                                             : 0.0,
                                         std::fabs(A0[0] - B0[0]) >= std::fabs(A0[1] - B0[1])
                                             ? 0.0
                                             : 1.0};
                    double K[3] = {0, 0, 0};
                    // K is the middle control point, where the axis line through the pole end
                    // meets the tangent line through the other end. If the lines do not meet, the
                    // pieces fall on the straight chord.
                    const bool parallel =
                        first_form
                            ? mth_Intersect2DLines(2, f.p, A0, X, B0, W, nullptr, nullptr, K) != 0
                            : mth_Intersect2DLines(2, f.p, A0, W, B0, X, nullptr, nullptr, K) != 0;
                    for (int k = 1; k < pieces; ++k, ++w) {
                        const double s = double(k) * (1.0 / pieces);
                        double* q = out.uv_pnts + 2 * w;
                        for (int c = 0; c < 2; ++c)
                            q[c] = parallel ? (1 - s) * A0[c] + s * B0[c]
                                            : (1 - s) * (1 - s) * A0[c] + 2 * s * (1 - s) * K[c] +
                                                  s * s * B0[c];
                        // K may lie outside the surface's range and pull the arc out with it, so
                        // each point is held within the bounds before it is evaluated.
                        q[0] = std::clamp(q[0], b[0], b[1]);
                        q[1] = std::clamp(q[1], b[2], b[3]);
                        double* M = out.model_pnts + 3 * w;
                        gdx_EvalSurfacePnt(0, f.surface, q[0], q[1], M);
                        // The even spacing is only a first guess: the point was chosen in (u, v),
                        // so its curve parameter has to be found by projecting the model point
                        // back onto the curve.
                        double F[3], tp = ti + k * (tj - ti) / pieces;
                        gdx_ProjectPointCurve(0, f.curve, M, tp, 15, F, &tp);
                        out.crv_parms[w] = tp;
                    }
                } else {
                    // Away from poles the order is the reverse: the curve parameter is spaced
                    // evenly and the surface point follows from projection.
                    for (int k = 1; k < pieces; ++k, ++w) {
                        const double tk = ti + k * (tj - ti) / pieces;
                        double C[3], u = 0.0, v = 0.0;
                        gdx_EvalCurveDerivs(0, f.curve, tk, 0, C);
                        gdx_ProjectPointSurfaceGrid(f.flags, f.model, f.surface, f.grid, C, A0[0],
                                                    A0[1], 15, out.model_pnts + 3 * w, &u, &v);
                        out.uv_pnts[2 * w] = u, out.uv_pnts[2 * w + 1] = v;
                        out.crv_parms[w] = tk;
                    }
                }
            }
            gdx__CopyRunPoint(r, n - 1, &out, w++);
            // uv_pnts is the start of the run's single block, so this releases all four arrays. It
            // has to wait until the last old point is copied.
            std::free(r->uv_pnts);
            gdx__SetParmRunBlock(r, m, block);
            n = m;
            // Interior points thrown across a seam go back onto it, on their predecessor's side.
            for (int c = 0; c < 2; ++c) {
                const bool closed = c == 0 ? f.u_closed != 0 : f.v_closed != 0;
                const double lo = b[2 * c], hi = b[2 * c + 1];
                // The first and last points are never moved. Each comparison uses the predecessor
                // as already corrected, so a whole stretch follows the same side.
                for (int i = 0; closed && i + 2 < n; ++i) {
                    const double x = r->uv_pnts[2 * i + c];
                    double& y = r->uv_pnts[2 * (i + 1) + c];
                    // On a range of 0 to 1, a point at 0.95 after one at 0.02 jumps 0.93, more
                    // than 0.7, and is set to 0.
                    if (std::fabs(x - y) > 0.7 * (hi - lo)) y = x < 0.5 * (lo + hi) ? lo : hi;
                }
            }
            // Inserted and shifted points change the chord lengths; with the old total the last
            // fit parameter would no longer be 1.
            Lc = 0.0;
            for (int i = 1; i < n; ++i) Lc += gdx__Chord(r, i);
        }
        // Normalised chord length; a run whose points all coincide is spread evenly.
        double s = 0.0;
        r->fit_parms[0] = 0.0;
        for (int i = 1; i < n; ++i) {
            s += gdx__Chord(r, i);
            r->fit_parms[i] = Lc > 0.0 ? s / Lc : double(i) / (n - 1);
        }
        // Fit parameters must rise by more than ZERO_TOL. After a removal i stays, because the
        // next point has moved into its place.
        for (int i = 1; i < n;) {
            if (r->fit_parms[i] - r->fit_parms[i - 1] > gdx_Tol(ZERO_TOL)) {
                ++i;
                continue;
            }
            if (i == n - 1) {
                // The end point must survive, so it overwrites its predecessor instead of being
                // removed. The gap before that place was already accepted and can only grow.
                if (n > 2) {
                    gdx__CopyRunPoint(r, n - 1, r, n - 2);
                    --n;
                }
                break;
            }
            gdx__RemoveRunPoint(r, i, n);
            --n;
        }
        r->num_of_pnts = n;
    }
    return 0;
}
