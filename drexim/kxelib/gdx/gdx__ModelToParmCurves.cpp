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
    d[0] = d[1] = 0.0;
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
    for (std::size_t i = 0; i < results.size(); ++i) {
        mda_SetOrigDbptr(force ? 1 : 0, results[i], orig);
        array[i].entity = results[i];
    }
    if (options & GDX_CONVERT_ENTER) {
        for (std::size_t i = 0; i < results.size(); ++i) {
            MDA_PTR p = 0;
            if (const KXX_CODE rc = mda_CreateEntity(0, results[i], &p)) {
                for (std::size_t j = 0; j < i; ++j) gdx_DeleteEntity(0, array[j].db_ptr);
                std::free(array);
                return lock.close(rc);
            }
            results[i] = nullptr;
            array[i].db_ptr = p;
        }
    }
    for (gdx_nurb_curve*& c : results) c = nullptr;
    *out = array;
    *count = static_cast<int>(results.size());
    results.clear();
    return lock.close(0);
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
    const int flags = options & GDX_PARM_OPEN;
    double b[4], cr[2];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, cr)) return rc;
    int uc = 0, vc = 0;
    if (!(options & GDX_PARM_OPEN))
        if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &uc, &vc)) return rc;
    const bool closed = uc || vc;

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
        w.results.push_back(static_cast<gdx_nurb_curve*>(made.entity));
        return gdx__HandOver(options, surface, w.results, false, out_curves, out_count);
    }

    int segs = 0;
    if (const KXX_CODE rc = gdx_DecompCurveToSimpleSegs(0, curve, gdx_Tol(MODEL_SPACE_PNT_TOL),
                                                        &w.ranges, &w.kinds, &segs))
        return rc;
    *out_dev = 0.0;
    *out_count = 0;
    w.saved_mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
    if (w.saved_mspt > 0.01 * tol) {
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = 0.01 * tol;
        w.lowered = true;
    }
    const double p = 100.0 * gdx_Tol(PARM_SPACE_PNT_TOL);
    double last_uv[2] = {0.0, 0.0};

    for (int sgi = 0; sgi < segs; ++sgi) {
        const double ts = w.ranges[2 * sgi], te = w.ranges[2 * sgi + 1];
        const bool util1 = w.kinds[sgi] == 1;
        if (util1) {
            if (gdx__GenModelToParmUtility1(flags, model, curve, surface, ts, te, &w.runs, out_dev,
                                            &w.grid, last_uv) != 0)
                return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        } else if (const KXX_CODE rc = gdx__GenModelToParmUtility3(
                       flags, model, curve, surface, ts, te, tol, &w.runs, out_dev, &w.grid,
                       last_uv)) {
            return rc;
        }
        int run_count = 0;
        for (const gdx_parm_run* r = w.runs; r != nullptr; r = r->next) ++run_count;
        double incoming[2] = {0.0, 0.0};
        bool have_incoming = false;
        for (int k = 0; w.runs != nullptr; ++k) {
            gdx_parm_run* r = w.runs;
            const int n = r->num_of_pnts;
            GDX_OUT made{};
            KXX_CODE made_rc = 0;
            if (n == 2) {
                double a[3] = {r->uv_pnts[0], r->uv_pnts[1], 0.0};
                double c[3] = {r->uv_pnts[2], r->uv_pnts[3], 0.0};
                const auto is_degenerate = [&]() {
                    if (mth_GetDistance(2, a, c) <= gdx_Tol(PARM_SPACE_PNT_TOL)) return true;
                    double Sa[3], Sc[3], Sm[3];
                    gdx_EvalSurfacePnt(0, surface, a[0], a[1], Sa);
                    gdx_EvalSurfacePnt(0, surface, c[0], c[1], Sc);
                    gdx_EvalSurfacePnt(0, surface, 0.5 * (a[0] + c[0]), 0.5 * (a[1] + c[1]), Sm);
                    return mth_GetDistance(3, Sa, Sm) + mth_GetDistance(3, Sc, Sm) <=
                           gdx_Tol(MODEL_SPACE_PNT_TOL);
                };
                bool point = is_degenerate();
                if (!point && (closed || bits != 0)) {
                    const double saved = gdx_Tol(PARM_SPACE_PNT_TOL);
                    gdx__Tolerances[PARM_SPACE_PNT_TOL] = p;
                    KXX_CODE rc = gdx__CheckSurfParmRange(GDX_EVAL_SNAP, &a[0], &a[1], b[0], b[1],
                                                          b[2], b[3]);
                    if (rc == 0)
                        rc = gdx__CheckSurfParmRange(GDX_EVAL_SNAP, &c[0], &c[1], b[0], b[1], b[2],
                                                     b[3]);
                    gdx__Tolerances[PARM_SPACE_PNT_TOL] = saved;
                    if (rc != 0) return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
                    point = mth_GetDistance(2, a, c) <= gdx_Tol(PARM_SPACE_PNT_TOL);
                }
                if (!point && bits != 0)
                    point = ((bits & 1) && a[1] == b[2] && c[1] == b[2]) ||
                            ((bits & 2) && a[0] == b[1] && c[0] == b[1]) ||
                            ((bits & 4) && a[1] == b[3] && c[1] == b[3]) ||
                            ((bits & 8) && a[0] == b[0] && c[0] == b[0]);
                const bool drop = point && (segs > 1 || run_count > 1);
                // A piece along a seam goes to the side the curve comes from and goes to.
                if (!point && closed && segs > 1 && (a[0] == c[0] || a[1] == c[1])) {
                    const int code_u = uc && a[0] == c[0] ? (a[0] == b[0] ? 1 : a[0] == b[1] ? 2 : 0) : 0;
                    const int code_v = vc && a[1] == c[1] ? (a[1] == b[2] ? 1 : a[1] == b[3] ? 2 : 0) : 0;
                    if (code_u || code_v) {
                        double din[2] = {0, 0}, dout[2] = {0, 0};
                        if (util1) {
                            if (k == 0 || !have_incoming)
                                gdx__ParmDirection(curve, surface, ts, true, a, din);
                            else
                                din[0] = incoming[0], din[1] = incoming[1];
                            if (r->next == nullptr)
                                gdx__ParmDirection(curve, surface, te, false, c, dout);
                            else if (r->next->num_of_pnts >= 2)
                                dout[0] = r->next->uv_pnts[2] - r->next->uv_pnts[0],
                                dout[1] = r->next->uv_pnts[3] - r->next->uv_pnts[1];
                        } else {
                            gdx__ParmDirection(curve, surface, r->crv_parms[0], true, a, din);
                            gdx__ParmDirection(curve, surface, r->crv_parms[1], false, c, dout);
                        }
                        gdx__SeamSideOfPiece(a, c, din, dout, code_u, code_v, b, p);
                    }
                }
                if (!drop) {
                    if (point) {
                        const double m[3] = {0.5 * (a[0] + c[0]), 0.5 * (a[1] + c[1]), 0.0};
                        made_rc = gdx__PointToNurbCurve(0, model, m, &made);
                    } else {
                        made_rc = gdx__LineToNurbCurve(0, model, a, c, &made);
                    }
                }
            } else if (fit && !util1 && n < 7) {
                for (int i = 0; i < n; ++i) {
                    r->model_pnts[3 * i] = r->uv_pnts[2 * i];
                    r->model_pnts[3 * i + 1] = r->uv_pnts[2 * i + 1];
                    r->model_pnts[3 * i + 2] = 0.0;
                }
                gdx_nurb_curve* c = nullptr;
                made_rc = gdx_NurbCurveThruNPoints(0, model, r->model_pnts, n, 3, r->fit_parms,
                                                   nullptr, 0, gdx_Tol(PARM_SPACE_PNT_TOL), &c);
                made.entity = c;
            } else if (fit && !util1) {
                gdx_nurb_curve* c = nullptr;
                if (const KXX_CODE rc = gdx__FitParmRun(flags, model, curve, surface, r, degree,
                                                        max_iter, tol, &w.grid, out_dev, &c))
                    return rc;
                made.entity = c;
            } else {
                made_rc = gdx__PolylineToNurbCurve(0, model, 1, 0.0, n, r->uv_pnts,
                                                   gdx_Tol(PARM_SPACE_PNT_TOL), &made);
            }
            if (made_rc != 0)
                return util1 ? mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR)
                             : mpm__SetError(0, made_rc, MPM_ERROR);
            if (made.entity != nullptr) w.chain.push_back({static_cast<gdx_nurb_curve*>(made.entity), false});
            if (util1 && n >= 2) {
                incoming[0] = r->uv_pnts[2 * n - 2] - r->uv_pnts[2 * n - 4];
                incoming[1] = r->uv_pnts[2 * n - 1] - r->uv_pnts[2 * n - 3];
                have_incoming = true;
            }
            w.runs = r->next;
            gdx__FreeParmRun(r);
        }
        if (!w.chain.empty()) w.chain.back().last_of_segment = true;
    }
    if (w.grid != nullptr) {
        mda_FreeEntity(0, w.grid);
        w.grid = nullptr;
    }
    if (w.lowered) {
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = w.saved_mspt;
        w.lowered = false;
    }
    if (w.chain.empty()) return mpm__SetError(0, GDX_NOCURVE, MPM_ERROR);

    std::vector<std::vector<gdx_nurb_curve*>> groups = gdx__GroupParmCurves(w.chain);
    for (auto& g : groups) {
        gdx_nurb_curve* result = g.front();
        if (g.size() > 1) {
            GDX_OUT joined{};
            if (const KXX_CODE rc = gdx__CompositeToNurbCurve(0, model, static_cast<int>(g.size()),
                                                              g.data(), gdx_Tol(MODEL_SPACE_PNT_TOL),
                                                              &joined))
                return rc;
            result = static_cast<gdx_nurb_curve*>(joined.entity);
            for (gdx_nurb_curve* m : g)
                for (auto& e : w.chain)
                    if (e.curve == m) {
                        gdx__Discard(m);
                        e.curve = nullptr;
                    }
        } else {
            for (auto& e : w.chain)
                if (e.curve == result) e.curve = nullptr;
        }
        w.results.push_back(result);
        if (const KXX_CODE rc = gdx__GenModelToParmUtility5(0, result, surface)) return rc;
    }

    int curve_closed = 0;
    gdx_GetCurveClosure(0, curve, &curve_closed);
    if (curve_closed) gdx__CloseParmCurveEnds(w.results, b, uc, vc, p);
    return gdx__HandOver(options, surface, w.results, true, out_curves, out_count);
}
