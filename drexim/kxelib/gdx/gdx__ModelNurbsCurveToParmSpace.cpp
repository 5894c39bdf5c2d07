#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// What one conversion holds until it hands its results over: freed on every way out, the global
// tolerance put back.
struct GdxNurbConversion {
    double saved_mspt = 0.0;
    bool lowered = false;
    double*** grid = nullptr;
    double* ranges = nullptr;
    char* kinds = nullptr;
    gdx_parm_run* runs = nullptr;
    std::vector<GdxChainEntry> chain;  // in curve order
    std::vector<gdx_nurb_curve*> results;
    ~GdxNurbConversion() {
        restore();
        free_grid();
        std::free(ranges);
        std::free(kinds);
        gdx__FreeParmRuns(runs);
        for (const GdxChainEntry& e : chain) gdx__Discard(e.curve);
        for (gdx_nurb_curve* c : results) gdx__Discard(c);
    }
    void restore() {
        if (lowered) gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved_mspt;
        lowered = false;
    }
    void free_grid() {
        if (grid != nullptr) gdx__FreeArray3D(grid);
        grid = nullptr;
    }
};

// The results handed out: entered in the store with GDX_CONVERT_ENTER, else as they are.
KXX_CODE gdx__HandOverNurb(int options, std::vector<gdx_nurb_curve*>& results, GDX_OUT** out,
                           int* count) {
    auto* array = static_cast<GDX_OUT*>(std::calloc(results.size(), sizeof(GDX_OUT)));
    if (array == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    for (std::size_t i = 0; i < results.size(); ++i) array[i].entity = results[i];
    if (options & GDX_CONVERT_ENTER) {
        for (std::size_t i = 0; i < results.size(); ++i) {
            MDA_PTR p = 0;
            if (const KXX_CODE rc = mda_CreateEntity(0, results[i], &p)) {
                for (std::size_t j = 0; j < i; ++j) gdx_DeleteEntity(0, array[j].db_ptr);
                std::free(array);
                return rc;
            }
            results[i] = nullptr;
            array[i].db_ptr = p;
        }
    }
    *out = array;
    *count = static_cast<int>(results.size());
    results.clear();
    return 0;
}

// The (u, v) direction of the model curve's tangent at t (from the left or the right) at uv.
void gdx__NurbParmDirection(const gdx_nurb_curve* curve, const gdx_nurb_surf* surface, double t,
                            bool left, const double* uv, double* d) {
    double der[6] = {};
    gdx__EvalNurbCurveDerivs(left ? GDX_EVAL_LEFT : 0, curve, t, 1, der);
    d[0] = d[1] = 0.0;
    gdx__ModVecNurbSurfToParmVec(0, surface, uv[0], uv[1], der + 3, d);
}

double gdx__CtrlU(const gdx_nurb_curve* c, int i, int k) {
    return c->ctrl_pts[4 * i + k] / c->ctrl_pts[4 * i + 3];
}
}  // namespace

// Runs of the polyline utility become lines and polylines, runs of the curve-following utility
// lines, quadratics through three to six points, or least-squares fits; tiny pieces on the seam
// at the ends of a closed curve are dropped before the curves of consecutive segments are joined.
KXX_CODE gdx__ModelNurbsCurveToParmSpace(int options, int model, gdx_nurb_surf* surface,
                                         gdx_nurb_curve* curve, double tol, int max_ctrl_pts,
                                         int degree, int pole_mask, GDX_OUT** out_curves,
                                         int* out_count, double* out_dev) {
    if (degree < 1 || degree > GDX_MAX_DEG)
        return mpm__SetError(0, GDX_BAD_FIT_DEGREE, MPM_ERROR, degree, GDX_MAX_ORDER);
    // A curve with a point or knot that is no number would give runs of points that are none.
    for (int i = 0; i < 4 * curve->num_of_ctrl_pts; ++i)
        if (!std::isfinite(curve->ctrl_pts[i])) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    for (int i = 0; i < curve->num_of_knots; ++i)
        if (!std::isfinite(curve->knots[i])) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    // Nor has a surface such a value: every projection onto it would fail or find no point.
    for (int j = 0; j < surface->num_of_v_ctrl_pts; ++j)
        for (int i = 0; i < surface->u_coords; ++i)
            if (!std::isfinite(surface->ctrl_pts[j][i]))
                return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    for (int i = 0; i < surface->num_of_u_knots; ++i)
        if (!std::isfinite(surface->u_knots[i])) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    for (int i = 0; i < surface->num_of_v_knots; ++i)
        if (!std::isfinite(surface->v_knots[i])) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    // A surface whose net collapses to one point has no parameters to give a curve.
    double P0[3], Pij[3];
    bool spread = false;
    gdx__GetNurbSurfCtrlPoint(surface, 0, 0, P0);
    for (int j = 0; j < surface->num_of_v_ctrl_pts && !spread; ++j)
        for (int i = 0; i < surface->num_of_u_ctrl_pts && !spread; ++i) {
            gdx__GetNurbSurfCtrlPoint(surface, i, j, Pij);
            spread = !(mth_GetDistance(3, P0, Pij) <= gdx_Tol(MODEL_SPACE_PNT_TOL));
        }
    if (!spread) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    GdxNurbConversion w;
    const double b[4] = {surface->u_bounds[0], surface->u_bounds[1], surface->v_bounds[0],
                         surface->v_bounds[1]};
    double last_uv[2] = {b[0], b[2]};
    const double s = 100.0 * gdx_Tol(PARM_SPACE_PNT_TOL);
    const int uc = surface->u_closed != 0, vc = surface->v_closed != 0;
    const bool closed = uc || vc;
    const MDA_PTR orig = surface->hdr.orig_db_ptr;
    const auto one = [&](gdx_nurb_curve* c) {
        mda_SetOrigDbptr(0, c, orig);
        w.results.push_back(c);
        return gdx__HandOverNurb(options, w.results, out_curves, out_count);
    };

    // A curve of no length is the point of the surface closest to its start.
    if (gdx__CheckNurbCurveDegenerate(curve)) {
        double P[3], S[3], u = 0.0, v = 0.0;
        gdx__EvalNurbCurveDerivs(0, curve, curve->bounds[0], 0, P);
        int gu = 0, gv = 0, status = 0;
        double*** own = nullptr;
        if (const KXX_CODE rc = gdx__ProjectPtSurfaceGlobal(
                0, surface, P, b[0] - 1, b[2] - 1, -1, &gu, &gv, &own, b, 8,
                3.0 * gdx_Tol(MODEL_SPACE_PNT_TOL), 400.0 * gdx_Tol(ANGLE_TOL), pole_mask, &u,
                &v, S, &status))
            return rc;
        *out_dev = mth_GetDistance(3, P, S);
        const double point[3] = {u, v, 0.0};
        GDX_OUT made{};
        if (const KXX_CODE rc = gdx__PointToNurbCurve(0, model, point, &made)) return rc;
        return one(static_cast<gdx_nurb_curve*>(made.entity));
    }

    // A flat patch maps the curve exactly.
    if (!(options & GDX_PARM_PLANE_BY_DEGREE) || curve->degree <= degree) {
        GDX_OUT made{};
        const KXX_CODE rc = gdx__ModNurbCurOnPlaneToParCur(0, model, curve, surface, &made);
        if (rc != 0 && rc != GDX_NOPLANE) return rc;
        if (rc == 0) {
            auto* c = static_cast<gdx_nurb_curve*>(made.entity);
            double plane[4];
            int not_planar = 0;
            gdx__PlaneEqNurbSurf(0, surface, plane, &not_planar);
            // A patch that the mapping takes but that has no plane is left to the sampling.
            if (!not_planar) {
                double dev = 0.0;
                for (int i = 0; i < curve->num_of_ctrl_pts; ++i) {
                    double P[3], F[3];
                    gdx__GetNurbCurveCtrlPoint(curve, i, P);
                    mth_PointToPlane(0, P, plane, F);
                    dev = std::max(dev, mth_GetDistance(3, P, F));
                }
                *out_dev = dev;
                return one(c);
            }
            gdx__Discard(c);
        }
    }

    int segs = 0;
    if (const KXX_CODE rc = gdx_DecompCurveToSimpleSegs(0, curve->hdr.db_ptr,
                                                        gdx_Tol(MODEL_SPACE_PNT_TOL), &w.ranges,
                                                        &w.kinds, &segs))
        return rc;
    *out_dev = 0.0;
    *out_count = 0;
    w.saved_mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
    if (w.saved_mspt > 0.01 * tol) {
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = 0.01 * tol;
        w.lowered = true;
    }
    int nu = 0, nv = 0, aspect = 0;
    GdxRunsToCurves f;
    f.model = model;
    std::copy_n(b, 4, f.b);
    f.u_closed = uc, f.v_closed = vc, f.pole_bits = pole_mask, f.segs = segs, f.p = s;
    f.orig = orig;
    f.eval = [surface](double u, double v, double* S) { gdx_EvalNurbSurfPnt(0, surface, u, v, S); };
    f.direction = [curve, surface](double t, bool left, const double* uv, double* d) {
        gdx__NurbParmDirection(curve, surface, t, left, uv, d);
    };
    f.fit_run = [&](gdx_parm_run* r, gdx_nurb_curve** c) {
        return gdx__FitNurbParmRun(r, degree, tol, max_ctrl_pts, model, curve, surface, pole_mask,
                                   out_dev, c);
    };

    for (int sgi = 0; sgi < segs; ++sgi) {
        const double ts = w.ranges[2 * sgi], te = w.ranges[2 * sgi + 1];
        const bool util1 = w.kinds[sgi] == 1;
        if (util1) {
            if (gdx__ModelToParmUtility1(0, model, curve, surface, ts, te, &w.runs, out_dev,
                                         &w.grid, last_uv, &nu, &nv, &aspect, pole_mask) != 0)
                return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        } else if (const KXX_CODE rc = gdx__ModelToParmUtility3(
                       0, model, curve, surface, ts, te, tol, pole_mask, &w.runs, out_dev,
                       &w.grid, last_uv, &nu, &nv, &aspect)) {
            return rc;
        }
        if (const KXX_CODE rc = gdx__RunsToParmCurves(f, util1, ts, te, &w.runs, &w.chain))
            return rc;
    }
    w.free_grid();
    w.restore();
    if (w.chain.empty()) return mpm__SetError(0, GDX_NOCURVE, MPM_ERROR);

    // A closed curve may start or end with a sliver along the seam that the curve next to it
    // already bridges.
    if (curve->closed && w.chain.size() > 2 && closed) {
        const auto on_seam = [&](const gdx_nurb_curve* c, int i) {
            const double u = gdx__CtrlU(c, i, 0), v = gdx__CtrlU(c, i, 1);
            return (uc && (u == b[0] || u == b[1])) || (vc && (v == b[2] || v == b[3]));
        };
        const auto meet = [&](const gdx_nurb_curve* c, int i, const gdx_nurb_curve* d, int j) {
            return std::hypot(gdx__CtrlU(c, i, 0) - gdx__CtrlU(d, j, 0),
                              gdx__CtrlU(c, i, 1) - gdx__CtrlU(d, j, 1));
        };
        const auto sliver = [&](const gdx_nurb_curve* c, int end) {
            return c->num_of_ctrl_pts == 2 && on_seam(c, end) && meet(c, 0, c, 1) <= 400.0 * s;
        };
        gdx_nurb_curve* last = w.chain.back().curve;
        const gdx_nurb_curve* before = w.chain[w.chain.size() - 2].curve;
        if (sliver(last, 0) &&
            meet(before, before->num_of_ctrl_pts - 1, w.chain.front().curve, 0) <= s) {
            const bool mark = w.chain.back().last_of_segment;
            gdx__Discard(last);
            w.chain.pop_back();
            if (mark) w.chain.back().last_of_segment = true;
        }
        gdx_nurb_curve* first = w.chain.front().curve;
        const gdx_nurb_curve* end = w.chain.back().curve;
        if (w.chain.size() > 1 && sliver(first, 1) &&
            meet(w.chain[1].curve, 0, end, end->num_of_ctrl_pts - 1) <= s) {
            gdx__Discard(first);
            w.chain.erase(w.chain.begin());
        }
    }

    for (auto& g : gdx__GroupParmCurves(w.chain)) {
        if (const KXX_CODE rc = gdx__JoinParmGroup(model, g, w.chain, w.results)) return rc;
        gdx_nurb_curve* result = w.results.back();
        if (g.size() > 1) mda_SetOrigDbptr(1, result, orig);
        const KXX_CODE rc = gdx__ModelToParmUtility5(0, result, surface);
        if (rc != 0) return rc;
        if (result->num_of_ctrl_pts > max_ctrl_pts)
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
    }
    w.chain.clear();
    if (curve->closed) gdx__CloseParmCurveEnds(w.results, b, uc, vc, s);
    return gdx__HandOverNurb(options, w.results, out_curves, out_count);
}
