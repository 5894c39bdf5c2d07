/*
 * Turns the samples of one span of a curve on a surface into parameter-space runs. A span that
 * collapses to a point is settled first and returns early; otherwise the samples are split at
 * poles, built into runs, split at seams, refined and, for a closed curve starting at a pole,
 * bridged there. The local head owns the list until the hand-over at the end. last_uv carries the
 * end point on to the next span.
 */
#include <cmath>
#include <cstring>
#include <utility>

#include "kxelib/gdx/gdx_parmspace_int.h"

// m is a squared deviation: an *out_dev of 0.1 with m = 0.04 is raised to 0.2. The arrays must
// hold at least two samples, since the collapsed case copies two.
KXX_CODE gdx__SpanRunsFromSamples(GdxSpanFrame& f, int n, double* uv, double* t, double* S,
                                  double m, double length, double tol, gdx_parm_run** runs,
                                  double* out_dev, double* last_uv, bool* degenerate) {
    *runs = nullptr;
    if (degenerate != nullptr) *degenerate = false;
    const int flags = f.flags, model = f.model;
    const MDA_PTR curve = f.curve, surface = f.surface;
    const double t_start = f.t_start, t_end = f.t_end;
    const bool has_pole = f.pole_flags[0] || f.pole_flags[1] || f.pole_flags[2] || f.pole_flags[3];
    const bool closed = f.u_closed || f.v_closed;
    const bool at_start = t_start == f.c_range[0];
    const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
    gdx_parm_run* head = nullptr;
    gdx_parm_run* tail = nullptr;
    // The runs go on every way out but the hand-over, also when an allocation fails.
    const struct FreeRuns {
        // Being a reference, it frees whatever head holds on leaving, which is nothing once the
        // list has been handed over.
        gdx_parm_run*& runs;
        ~FreeRuns() { gdx__FreeParmRuns(runs); }
    } free_runs{head};

    // Step 4: a span that collapses to a point.
    if (length <= mspt) {
        if (degenerate != nullptr) *degenerate = true;
        // At the start of the curve no earlier span has set last_uv.
        if (at_start) last_uv[0] = uv[0], last_uv[1] = uv[1];
        // Only at a pole can the parameters move while the curve stands still, so elsewhere a
        // collapsed span gives no run.
        if (f.start_pole_code == 0) return 0;
        // An end span of an open curve has a neighbour on one side at most, so there is nothing to
        // bridge.
        if (!f.curve_closed && (at_start || t_end == f.c_range[1])) return 0;
        double T[3];
        // The first point takes the tangent with which the curve arrives. At the start of a closed
        // curve that is the tangent at its end; the second point wraps round in the same way.
        gdx__CurveTangent(curve, t_start > f.c_range[0] ? t_start : f.c_range[1], true, T);
        if (const KXX_CODE rc = gdx__GenModelToParmBndyUtility(
                flags | GDX_PARM_ARRIVING, surface, &uv[0], &uv[1], T, uv[0], uv[1], f.pole_flags))
            return rc;
        gdx__CurveTangent(curve, t_end < f.c_range[1] ? t_end : f.c_range[0], false, T);
        if (const KXX_CODE rc = gdx__GenModelToParmBndyUtility(flags, surface, &uv[2], &uv[3], T,
                                                               uv[2], uv[3], f.pole_flags))
            return rc;
        gdx_parm_run* r = nullptr;
        if (const KXX_CODE rc = gdx__NewParmRun(2, &r)) return rc;
        std::memcpy(r->uv_pnts, uv, sizeof(double) * 4);
        r->crv_parms[0] = t_start, r->crv_parms[1] = t_end;
        std::memcpy(r->model_pnts, S, sizeof(double) * 6);
        r->fit_parms[1] = 1.0;
        // The next span starts where this one leaves the pole.
        if (f.curve_following) last_uv[0] = uv[2], last_uv[1] = uv[3];
        *runs = r;
        return 0;
    }

    // Step 5: runs at poles.
    int run_count = 1, run_ends[kGdxMaxSpanRuns] = {n - 1}, end_at_pole = 0, pole_count = 0;
    double pole_parms[kGdxMaxSpanRuns] = {};
    // Without poles the defaults stand: one run ending at sample n - 1.
    if (has_pole)
        if (const KXX_CODE rc = gdx__LocatePolesForUtility3(
                flags, surface, curve, t_start, t_end, n, uv, t, S, f.pole_flags, f.start_pole_code,
                m, f.p, &run_count, run_ends, &end_at_pole, &pole_count, pole_parms))
            return rc;

    // Step 6: the runs.
    double lt[2] = {10 * f.snap_u, 10 * f.snap_v};
    // Fills head and tail, which the seam search then takes and may change, so the runs have to be
    // built first.
    if (const KXX_CODE rc = gdx__BuildRunsForUtility3(f, uv, t, S, run_count, run_ends, &head,
                                                      &tail, lt, end_at_pole != 0))
        return rc;

    // Step 7: seams.
    if (closed)
        if (const KXX_CODE rc = gdx__FindSeamCrossForUtility3(
                f.curve_following ? GDX_SEAM_CURVE_FOLLOWING : 0, model, surface, curve, t_start,
                t_end, &head, &tail, lt[0], lt[1], f.p, f.pole_flags, tol))
            return rc;

    // Step 8: deviation and hand-over.
    if (*out_dev * *out_dev < m) *out_dev = std::sqrt(m);
    // Read only after the seam step, which may have replaced the tail. The last span of the curve
    // has no successor and leaves last_uv as it was.
    if (t_end != f.c_range[1] && tail != nullptr) {
        last_uv[0] = tail->uv_pnts[2 * (tail->num_of_pnts - 1)];
        last_uv[1] = tail->uv_pnts[2 * (tail->num_of_pnts - 1) + 1];
    }

    // Step 9: refinement and fit parameters.
    if (const KXX_CODE rc =
            gdx__RefineRunsForUtility3(f, head, end_at_pole, pole_count, pole_parms))
        return rc;

    // Step 10: a closed curve converted in pieces that starts at a pole is bridged along it.
    if (f.start_pole_code != 0 && f.curve_closed && head != nullptr &&
        (t_start > f.c_range[0] || t_end < f.c_range[1])) {
        // q is a copy, so head keeps its leaving parameters while the arriving ones are worked
        // out.
        double T[3], q[2] = {head->uv_pnts[0], head->uv_pnts[1]};
        // The first piece is reached from the end of the closed curve, so its arriving tangent
        // comes from there.
        gdx__CurveTangent(curve, at_start ? f.c_range[1] : t_start, true, T);
        if (const KXX_CODE rc = gdx__GenModelToParmBndyUtility(
                flags | GDX_PARM_ARRIVING, surface, &q[0], &q[1], T, q[0], q[1], f.pole_flags))
            return rc;
        // A bridge is needed only if arrival and departure differ by more than the snap distance:
        // arriving at u = 0.25 and leaving at 0.75 gives a run between the two.
        if (std::fabs(q[0] - head->uv_pnts[0]) > f.snap_u ||
            std::fabs(q[1] - head->uv_pnts[1]) > f.snap_v) {
            gdx_parm_run* r = nullptr;
            if (const KXX_CODE rc = gdx__NewParmRun(2, &r)) return rc;
            r->uv_pnts[0] = q[0], r->uv_pnts[1] = q[1];
            r->uv_pnts[2] = head->uv_pnts[0], r->uv_pnts[3] = head->uv_pnts[1];
            // Along the bridge only the surface parameters change, so both ends share one curve
            // parameter and one model point.
            r->crv_parms[0] = r->crv_parms[1] = head->crv_parms[0];
            std::memcpy(r->model_pnts, head->model_pnts, sizeof(double) * 3);
            std::memcpy(r->model_pnts + 3, head->model_pnts, sizeof(double) * 3);
            r->fit_parms[1] = 1.0;
            // The bridge goes in front, as the curve passes through it before the first run.
            r->next = head;
            head = r;
        }
    }
    *runs = std::exchange(head, nullptr);
    return 0;
}
