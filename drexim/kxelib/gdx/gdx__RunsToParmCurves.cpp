/*
 * Turns a list of parameter-space runs into curves appended to a chain, consuming the list as it
 * goes. A two-point run becomes a line or a point curve, after its ends are snapped to the bounds
 * and moved to the right side of a seam where that applies; longer runs are fitted or become
 * polylines. With util1 the last chord of one run is carried to the next to decide seam sides. On
 * an error return the current run and those after it stay in *runs, still to be freed by the
 * caller.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__RunsToParmCurves(const GdxRunsToCurves& f, bool util1, double ts, double te,
                               gdx_parm_run** runs, std::vector<GdxChainEntry>* chain) {
    const double* b = f.b;
    const int uc = f.u_closed, vc = f.v_closed, bits = f.pole_bits;
    const bool closed = uc || vc;
    const double p = f.p;
    int run_count = 0;
    // Counted before the loop because the list shrinks with each pass, while the drop decision
    // needs the full number.
    for (const gdx_parm_run* r = *runs; r != nullptr; r = r->next) ++run_count;
    double incoming[2] = {0.0, 0.0};
    bool have_incoming = false;
    for (int k = 0; *runs != nullptr; ++k) {
        gdx_parm_run* r = *runs;
        const int n = r->num_of_pnts;
        GDX_OUT made{};
        KXX_CODE made_rc = 0;
        if (n == 2) {
            double a[3] = {r->uv_pnts[0], r->uv_pnts[1], 0.0};
            double c[3] = {r->uv_pnts[2], r->uv_pnts[3], 0.0};
            const auto is_degenerate = [&]() {
                if (mth_GetDistance(2, a, c) <= gdx_Tol(PARM_SPACE_PNT_TOL)) return true;
                double Sa[3], Sc[3], Sm[3];
                f.eval(a[0], a[1], Sa);
                f.eval(c[0], c[1], Sc);
                // The midpoint is tested because the ends alone can mislead: a line once round a
                // closed direction has equal end points in space, yet its middle lies far away.
                f.eval(0.5 * (a[0] + c[0]), 0.5 * (a[1] + c[1]), Sm);
                return mth_GetDistance(3, Sa, Sm) + mth_GetDistance(3, Sc, Sm) <=
                       gdx_Tol(MODEL_SPACE_PNT_TOL);
            };
            bool point = is_degenerate();
            if (!point && f.snap_ends && (closed || bits != 0)) {
                const double saved = gdx_Tol(PARM_SPACE_PNT_TOL);
                // The global tolerance is p only for the two snapping calls and is restored before
                // rc is tested, so no return leaves it changed.
                gdx__Tolerances[PARM_SPACE_PNT_TOL] = p;
                KXX_CODE rc = gdx__CheckSurfParmRange(GDX_EVAL_SNAP, &a[0], &a[1], b[0], b[1],
                                                      b[2], b[3]);
                if (rc == 0)
                    rc = gdx__CheckSurfParmRange(GDX_EVAL_SNAP, &c[0], &c[1], b[0], b[1], b[2],
                                                 b[3]);
                gdx__Tolerances[PARM_SPACE_PNT_TOL] = saved;
                if (rc != 0) return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
                // Snapping may have brought both ends onto the same parameters.
                point = mth_GetDistance(2, a, c) <= gdx_Tol(PARM_SPACE_PNT_TOL);
            }
            // A line along a pole edge is a single point in space. Bits 1, 2, 4 and 8 stand for v
            // min, u max, v max and u min; the exact comparisons rely on the snapping above.
            if (!point && f.snap_ends && bits != 0)
                point = ((bits & 1) && a[1] == b[2] && c[1] == b[2]) ||
                        ((bits & 2) && a[0] == b[1] && c[0] == b[1]) ||
                        ((bits & 4) && a[1] == b[3] && c[1] == b[3]) ||
                        ((bits & 8) && a[0] == b[0] && c[0] == b[0]);
            // A point is kept when it is the only run of a single segment, since dropping it would
            // leave no curve at all.
            const bool drop = point && (f.segs > 1 || run_count > 1);
            // A piece along a seam goes to the side the curve comes from and goes to.
            if (!point && closed && f.segs > 1 && (a[0] == c[0] || a[1] == c[1])) {
                // Code 1 is the lower bound, 2 the upper and 0 not on a seam. With u from 0 to 1,
                // a[0] = c[0] = 1 gives 2.
                const int code_u = uc && a[0] == c[0] ? (a[0] == b[0] ? 1 : a[0] == b[1] ? 2 : 0) : 0;
                const int code_v = vc && a[1] == c[1] ? (a[1] == b[2] ? 1 : a[1] == b[3] ? 2 : 0) : 0;
                if (code_u || code_v) {
                    double din[2] = {0, 0}, dout[2] = {0, 0};
                    if (util1) {
                        // The first run has no predecessor, so its direction is taken from the
                        // curve at ts; the same holds while no earlier run has left a chord.
                        if (k == 0 || !have_incoming)
                            f.direction(ts, true, a, din);
                        else
                            din[0] = incoming[0], din[1] = incoming[1];
                        // The way out is the first chord of the next run, or the curve's direction
                        // at te after the last run.
                        if (r->next == nullptr)
                            f.direction(te, false, c, dout);
                        else if (r->next->num_of_pnts >= 2)
                            dout[0] = r->next->uv_pnts[2] - r->next->uv_pnts[0],
                            dout[1] = r->next->uv_pnts[3] - r->next->uv_pnts[1];
                    } else {
                        f.direction(r->crv_parms[0], true, a, din);
                        f.direction(r->crv_parms[1], false, c, dout);
                    }
                    gdx__SeamSideOfPiece(a, c, din, dout, code_u, code_v, b, p);
                }
            }
            if (!drop) {
                if (point) {
                    const double m[3] = {0.5 * (a[0] + c[0]), 0.5 * (a[1] + c[1]), 0.0};
                    made_rc = gdx__PointToNurbCurve(0, f.model, m, &made);
                } else {
                    made_rc = gdx__LineToNurbCurve(0, f.model, a, c, &made);
                }
            }
        } else if (f.fit && !util1 && n < 7) {
            // The model points serve as scratch space for (u, v, 0) triples; the run is freed at
            // the end of this pass, so nothing reads the old values later.
            for (int i = 0; i < n; ++i) {
                r->model_pnts[3 * i] = r->uv_pnts[2 * i];
                r->model_pnts[3 * i + 1] = r->uv_pnts[2 * i + 1];
                r->model_pnts[3 * i + 2] = 0.0;
            }
            gdx_nurb_curve* c = nullptr;
            made_rc = gdx_NurbCurveThruNPoints(0, f.model, r->model_pnts, n, 3, r->fit_parms,
                                               nullptr, 0, gdx_Tol(PARM_SPACE_PNT_TOL), &c);
            made.entity = c;
        } else if (f.fit && !util1) {
            gdx_nurb_curve* c = nullptr;
            // Returned as it is, whereas the other constructors' codes go through made_rc and the
            // error call below.
            if (const KXX_CODE rc = f.fit_run(r, &c)) return rc;
            made.entity = c;
        } else {
            made_rc = gdx__PolylineToNurbCurve(0, f.model, 1, 0.0, n, r->uv_pnts,
                                               gdx_Tol(PARM_SPACE_PNT_TOL), &made);
        }
        if (made_rc != 0)
            return util1 ? mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR)
                         : mpm__SetError(0, made_rc, MPM_ERROR);
        // The entity is null for a dropped point, which adds nothing to the chain.
        if (made.entity != nullptr) {
            // Held until the chain has it: the chain may fail to grow.
            GdxCurvePtr held(static_cast<gdx_nurb_curve*>(made.entity));
            if (f.orig != 0) mda_SetOrigDbptr(0, held.get(), f.orig);
            chain->push_back({held.get(), false});
            held.release();
        }
        // Kept for the next run's seam decision. A dropped run leaves its chord only if
        // chord_of_dropped is set; otherwise the older direction stays in force.
        if (util1 && n >= 2 && (made.entity != nullptr || f.chord_of_dropped)) {
            incoming[0] = r->uv_pnts[2 * n - 2] - r->uv_pnts[2 * n - 4];
            incoming[1] = r->uv_pnts[2 * n - 1] - r->uv_pnts[2 * n - 3];
            have_incoming = true;
        }
        *runs = r->next;
        // The list head has already moved on, so *runs never points at a freed run.
        gdx__FreeParmRun(r);
    }
    // If every run here was dropped, the mark falls on the entry that was already last in the
    // chain.
    if (!chain->empty()) chain->back().last_of_segment = true;
    return 0;
}
