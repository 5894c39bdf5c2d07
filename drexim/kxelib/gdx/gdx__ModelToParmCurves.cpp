/*
 * Converts a model-space curve on a surface into one or more curves in the surface's (u, v) plane.
 * The curve is cut into simple segments, each segment is sampled into runs, and the runs become
 * curves collected in a chain, which is then grouped, joined and handed out. A curve of no length
 * skips all this and becomes a single projected point. One local holder owns the working data and
 * carries it from stage to stage, so an early return frees it and puts back the global tolerance
 * that is lowered during sampling.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

namespace {
// What one conversion holds until it hands its results over: freed on every way out.
struct GdxDegreeOne {
    double saved_mspt = 0.0;
    bool lowered = false;
    gdx_rect_mesh* grid = nullptr;
    double* ranges = nullptr;
    char* kinds = nullptr;
    gdx_parm_run* runs = nullptr;
    std::vector<GdxChainEntry> chain;  // in curve order
    std::vector<gdx_nurb_curve*> results;
    ~GdxDegreeOne() {
        // Restored only if it was lowered; before that point saved_mspt is still 0 and must not
        // reach the global table.
        if (lowered) gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved_mspt;
        if (grid != nullptr) mda_FreeEntity(0, grid);
        std::free(ranges);
        std::free(kinds);
        gdx__FreeParmRuns(runs);
        for (const GdxChainEntry& e : chain)
            if (e.curve != nullptr) gdx__Discard(e.curve);
        for (gdx_nurb_curve* c : results) gdx__Discard(c);
    }
};

// The parameter-plane direction of the curve's tangent at t (from below or above) at (u, v).
void gdx__ParmDirection(MDA_PTR curve, MDA_PTR surface, double t, bool below, const double* uv,
                        double* d) {
    double der[6] = {};
    gdx_EvalCurveDerivs(below ? GDX_EVAL_LEFT : 0, curve, t, 1, der);
    // If the surface derivatives cannot be evaluated, nothing is written to d and the direction
    // stays (0, 0).
    d[0] = d[1] = 0.0;
    // der holds the point in its first three values and the tangent in the next three.
    gdx__ModVecSurfToParmVec(0, surface, uv[0], uv[1], der + 3, d);
}

// Sets the original db_ptr of every result to the surface's and hands the results out.
KXX_CODE gdx__HandOver(int options, MDA_PTR surface, std::vector<gdx_nurb_curve*>& results,
                       bool force, GDX_OUT** out, int* count) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const MDA_PTR orig = static_cast<const MDA_ENTITY_HEADER*>(lock.get())->orig_db_ptr;
    auto* array = static_cast<GDX_OUT*>(std::calloc(results.size(), sizeof(GDX_OUT)));
    if (array == nullptr) return lock.close(mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL));
    // The original pointer is set before any curve is entered in the store, while the results are
    // still plain entities.
    for (std::size_t i = 0; i < results.size(); ++i) {
        mda_SetOrigDbptr(force ? 1 : 0, results[i], orig);
        array[i].entity = results[i];
    }
    if (options & GDX_CONVERT_ENTER) {
        for (std::size_t i = 0; i < results.size(); ++i) {
            MDA_PTR p = 0;
            if (const KXX_CODE rc = mda_CreateEntity(0, results[i], &p)) {
                // Takes back the entities already entered: a failure at i = 2 deletes numbers 0
                // and 1. Curves not yet entered are still in results, so the caller's holder
                // discards them.
                for (std::size_t j = 0; j < i; ++j) gdx_DeleteEntity(0, array[j].db_ptr);
                std::free(array);
                return lock.close(rc);
            }
            // The store entry now stands for this curve; the null keeps the holder from discarding
            // it as well.
            results[i] = nullptr;
            array[i].db_ptr = p;
        }
    }
    // From here the array alone answers for the curves, which is why a failed release below has to
    // discard them through it.
    for (gdx_nurb_curve*& c : results) c = nullptr;
    const int n = static_cast<int>(results.size());
    results.clear();
    // A failed release of the surface hands nothing out.
    if (const KXX_CODE rc = lock.release()) {
        for (int i = 0; i < n; ++i) gdx__DiscardResult(options, array[i]);
        std::free(array);
        return rc;
    }
    *out = array;
    *count = n;
    return 0;
}
}  // namespace

// Runs of three to six points of the general segment utility are interpolated by quadratics and
// longer ones fitted by least squares when fit is set; otherwise every run is a line, a polyline
// or a point.
KXX_CODE gdx__ModelToParmCurves(int options, int model, MDA_PTR surface, MDA_PTR curve,
                                double tol, int max_iter, int degree, bool fit,
                                GDX_OUT** out_curves, int* out_count, double* out_dev) {
    GdxDegreeOne w;
    int bits = 0;
    if (const KXX_CODE rc = gdx_GetSurfPoles(0, surface, &bits)) return rc;
    // Only the open flag is passed on to the projection and sampling calls; the other options
    // matter just to this function and the hand-over.
    const int flags = options & GDX_PARM_OPEN;
    double b[4], cr[2];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, cr)) return rc;
    // With GDX_PARM_OPEN both stay 0, so the later steps treat the surface as having no seam.
    int uc = 0, vc = 0;
    if (!(options & GDX_PARM_OPEN))
        if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &uc, &vc)) return rc;

    int degenerate = 0;
    if (const KXX_CODE rc =
            gdx_CheckCurveDegenerate(0, curve, gdx_Tol(MODEL_SPACE_PNT_TOL), &degenerate))
        return rc;
    if (degenerate) {
        double P[3], Q[3], u = 0.0, v = 0.0;
        gdx_EvalCurveDerivs(0, curve, cr[0], 0, P);
        const KXX_CODE rc = gdx_ProjectPointSurfaceGrid(flags | GDX_SURF_PROJ_SEARCH, model,
                                                        surface, &w.grid, P, 0, 0, 15, Q, &u, &v);
        if (rc != 0 && rc != GDX_NOCONVERGE) return rc;
        *out_dev = mth_GetDistance(3, P, Q);
        const double point[3] = {u, v, 0.0};
        GDX_OUT made{};
        if (const KXX_CODE rc2 = gdx__PointToNurbCurve(0, model, point, &made)) return rc2;
        // Holds the curve while push_back may throw, and lets go only once the vector has it, so
        // that it has one owner at a time.
        GdxCurvePtr held(static_cast<gdx_nurb_curve*>(made.entity));
        w.results.push_back(held.get());
        held.release();
        return gdx__HandOver(options, surface, w.results, false, out_curves, out_count);
    }

    int segs = 0;
    if (const KXX_CODE rc = gdx_DecompCurveToSimpleSegs(0, curve, gdx_Tol(MODEL_SPACE_PNT_TOL),
                                                        &w.ranges, &w.kinds, &segs))
        return rc;
    *out_dev = 0.0;
    *out_count = 0;
    w.saved_mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
    // Sampling needs a point tolerance at most a hundredth of tol. With tol = 0.01 the limit is
    // 0.0001: a global value of 0.001 is lowered to it, one of 0.00001 is kept.
    if (w.saved_mspt > 0.01 * tol) {
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = 0.01 * tol;
        w.lowered = true;
    }
    const double p = 100.0 * gdx_Tol(PARM_SPACE_PNT_TOL);
    // Passed to the sampling of each segment in turn, as is the grid, so what one segment leaves
    // there is the starting state of the next.
    double last_uv[2] = {0.0, 0.0};
    GdxRunsToCurves rc_frame;
    rc_frame.model = model;
    std::copy_n(b, 4, rc_frame.b);
    rc_frame.u_closed = uc, rc_frame.v_closed = vc, rc_frame.pole_bits = bits;
    rc_frame.segs = segs, rc_frame.p = p;
    rc_frame.snap_ends = true, rc_frame.fit = fit, rc_frame.chord_of_dropped = true;
    rc_frame.eval = [surface](double u, double v, double* S) {
        gdx_EvalSurfacePnt(0, surface, u, v, S);
    };
    rc_frame.direction = [curve, surface](double t, bool left, const double* uv, double* d) {
        gdx__ParmDirection(curve, surface, t, left, uv, d);
    };
    // Captures w.grid and out_dev by reference, so fitted runs share the sampling grid and the
    // deviation with the segment calls.
    rc_frame.fit_run = [&](gdx_parm_run* r, gdx_nurb_curve** c) {
        return gdx__FitParmRun(flags, model, curve, surface, r, degree, max_iter, tol, &w.grid,
                               out_dev, c);
    };

    for (int sgi = 0; sgi < segs; ++sgi) {
        const double ts = w.ranges[2 * sgi], te = w.ranges[2 * sgi + 1];
        const bool util1 = w.kinds[sgi] == 1;
        // Kind 1 segments go to the first utility, whose failures are all reported as
        // GDX_NOCONVERGE; the other utility's own code is passed through.
        if (util1) {
            if (gdx__GenModelToParmUtility1(flags, model, curve, surface, ts, te, &w.runs, out_dev,
                                            &w.grid, last_uv) != 0)
                return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        } else if (const KXX_CODE rc = gdx__GenModelToParmUtility3(
                       flags, model, curve, surface, ts, te, tol, &w.runs, out_dev, &w.grid,
                       last_uv)) {
            return rc;
        }
        if (const KXX_CODE rc = gdx__RunsToParmCurves(rc_frame, util1, ts, te, &w.runs, &w.chain))
            return rc;
    }
    if (w.grid != nullptr) {
        mda_FreeEntity(0, w.grid);
        w.grid = nullptr;
    }
    // Joining and closing below run under the caller's tolerance again. Clearing the flag keeps
    // the destructor from restoring a second time.
    if (w.lowered) {
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = w.saved_mspt;
        w.lowered = false;
    }
    if (w.chain.empty()) return mpm__SetError(0, GDX_NOCURVE, MPM_ERROR);

    std::vector<std::vector<gdx_nurb_curve*>> groups = gdx__GroupParmCurves(w.chain);
    for (auto& g : groups) {
        if (const KXX_CODE rc = gdx__JoinParmGroup(model, g, w.chain, w.results)) return rc;
        // The joined curve is the last entry of w.results, which already owns it if the next call
        // fails.
        gdx_nurb_curve* result = w.results.back();
        if (const KXX_CODE rc = gdx__GenModelToParmUtility5(0, result, surface)) return rc;
    }

    int curve_closed = 0;
    gdx_GetCurveClosure(0, curve, &curve_closed);
    // Only a closed model curve has ends to bring together; this must follow the joining, since it
    // works on the finished results.
    if (curve_closed) gdx__CloseParmCurveEnds(w.results, b, uc, vc, p);
    return gdx__HandOver(options, surface, w.results, true, out_curves, out_count);
}
