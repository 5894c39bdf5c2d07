/*
 * Appends one loop of edge curves on a surface to the current workspace, as model points that each
 * carry a normalised (u, v). The first edge curve supplies the surface for the whole loop. Each
 * edge curve is then either projected from its model curve or followed along its parameter curve
 * between the breaks of a scratch tessellation. Neighbouring edge curves share their joint point
 * except at a pole, and with GDX_CEC_CLOSE_LOOP the end takes the first point's (u, v). The
 * workspace pointer is read again after calls that can add points.
 */
#include <vector>

#include "kxelib/gdx/gdx_loopcurve_int.h"

namespace {
// The bits of poles stand for sides: 1 is v = 0, 2 is u = 1, 4 is v = 1 and 8 is u = 0. The
// comparison is exact, so with poles 4 the pair (0.3, 1.0) matches and (0.3, 0.9999) does not.
bool gdx__OnPoleSide(const double* uv, int poles) {
    return (uv[0] == 0.0 && (poles & 8)) || (uv[0] == 1.0 && (poles & 2)) ||
           (uv[1] == 0.0 && (poles & 1)) || (uv[1] == 1.0 && (poles & 4));
}

// The normalised, snapped (u, v) of the parameter curve at the normalised parameter t.
KXX_CODE gdx__ParmCurveUnitUV(MDA_PTR curve, double t, const double* box, double* uv) {
    double c[3];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, t, 0, c)) return rc;
    // box holds the u range, then the v range: with u from 2 to 6, a curve point at u = 3 gives (3
    // - 2) / 4 = 0.25 before snapping.
    uv[0] = gdx__SnapUnitParm((c[0] - box[0]) / (box[1] - box[0]));
    uv[1] = gdx__SnapUnitParm((c[1] - box[2]) / (box[3] - box[2]));
    return 0;
}

// The curve parameters along which the parameter curve is followed on the surface: those of its
// tessellation in the surface's own units, each clear of the one before.
KXX_CODE gdx__LoopCurveBreaks(MDA_PTR surf, MDA_PTR parm, std::vector<double>* breaks) {
    GdxScratchApprox scratch;
    if (const KXX_CODE rc = scratch.push()) return rc;
    gdx_approx_data* tmp = scratch.get();
    tmp->attr_proc = 0;
    gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (tmp->method == GDX_APPROX_CHORD ||
        (tmp->method == GDX_APPROX_PER_SEG && tmp->tolerance > gdx_Tol(ZERO_TOL))) {
        // A model space tolerance does not fit a curve that lies in (u, v), so it is exchanged for
        // one in surface parameters; 0.1 stands if the call writes none. The stored square has to
        // change along with it.
        double eps = 0.1;
        gdx__FindSurfaceApproxParmEps(1, surf, tmp->tolerance, &eps);
        tmp->tolerance = eps;
        tmp->tolerance_sq = eps * eps;
    }
    if (const KXX_CODE rc = gdx_ApproxCurve(0, parm)) return rc;
    tmp = scratch.get();
    if (tmp == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    try {
        breaks->clear();
        // The extra slot is for the 1.0 the caller may append, so that push_back, outside this try
        // block, needs no allocation.
        breaks->reserve(static_cast<std::size_t>(tmp->num_of_pnts) + 1);
        const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
        for (int i = 0; i < tmp->num_of_pnts; ++i) {
            const double t = tmp->parm(i)[0];
            // Each candidate is measured against the last break kept, not the last point seen, so
            // the list strictly increases. It can therefore stop short of the curve's end.
            if (breaks->empty() || t - breaks->back() > ptol) breaks->push_back(t);
        }
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    return 0;
}
}  // namespace

KXX_CODE gdx__ApproxOpenSurfCmpEdgCrv(int options, const gdx_comp_edge_curve* cec,
                                      double* deviation) {
    *deviation = 0.0;
    // An empty loop succeeds with a deviation of 0, even without a workspace.
    if (cec->num_of_edge_curves <= 0) return 0;
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (cec->surf_curves == nullptr) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    gdx_approx_data* ws = gdx__ApproxData;
    const int saved_segs = ws->num_of_segs, loop_start = ws->num_of_pnts;
    const int saved_type = ws->point_type, saved_attr = ws->attr_proc;

    GdxLoopEdge e0;
    if (const KXX_CODE rc = gdx__ReadLoopEdge(cec->surf_curves[0].edge_curve, &e0)) return rc;
    const MDA_PTR surf = e0.surf;
    double box[4];
    int poles = 0;
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surf, box)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfPoles(0, surf, &poles)) return rc;
    gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);

    gdx_rect_mesh* grid = nullptr;
    // Once this exists, each exit goes through it, because the projection may have made the grid.
    // The capture is by reference so that a grid made later is seen; a failed release replaces the
    // status passed in.
    const auto finish = [&grid](KXX_CODE status) {
        if (grid != nullptr && mda_FreeEntity(0, grid) != 0)
            return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "gdx__ApproxOpenSurfCmpEdgCrv",
                                 281);
        return status;
    };
    std::vector<double> breaks;
    const int count = cec->num_of_edge_curves;
    for (int i = 0; i < count; ++i) {
        const gdx_surf_curve_use& use = cec->surf_curves[i];
        GdxLoopEdge e;
        if (const KXX_CODE rc = gdx__ReadLoopEdge(use.edge_curve, &e)) return finish(rc);
        ws = gdx__ApproxData;
        // The curve that decides the start point: the model curve if it is preferred or stands
        // alone, otherwise the parameter curve.
        const bool model_first = e.mod_curve != 0 && (e.mod_pref != 0 || e.parm == 0);
        if (i > 0 && ws->num_of_pnts > loop_start) {
            // Where this edge curve starts on the point the last one ended at, its own first
            // point takes the place of that one; at a pole both stay, with their own (u, v).
            double S[3];
            // An edge curve used backwards (sense 0) starts at the model curve's end, hence 1.0.
            // The parameter curve below is read from 0.0 whatever the sense.
            if (model_first) {
                if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, e.mod_curve,
                                                            use.sense == 0 ? 1.0 : 0.0, 0, S))
                    return finish(rc);
            } else if (e.parm != 0) {
                double c[3];
                if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, e.parm, 0.0, 0, c))
                    return finish(rc);
                // c is in the surface's own units here, so this evaluation goes without
                // GDX_EVAL_NORMALISED, unlike those of F and L further down.
                if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surf, c[0], c[1], S))
                    return finish(rc);
            }
            ws = gdx__ApproxData;
            // The first test keeps S from being read when neither curve has filled it.
            if ((model_first || e.parm != 0) &&
                mth_GetDistance(3, S, ws->point(ws->num_of_pnts - 1)) <
                    gdx_Tol(MODEL_SPACE_PNT_TOL) &&
                !gdx__OnPoleSide(ws->parm(ws->num_of_pnts - 1), poles))
                --ws->num_of_pnts;
        }
        const int curve_start = ws->num_of_pnts;
        // The segment count returns to its value on entry before each edge curve, so segments
        // counted for the one before do not pile up.
        ws->num_of_segs = saved_segs;
        // Points of this edge curve never merge into those stored before it: a pole reached by
        // the last edge curve is left by this one at the same model point, another (u, v).
        ws->run_start = curve_start;
        const bool project =
            (e.mod_curve != 0 && e.mod_pref != 0 && ws->settings->edge_flag != 0) || e.parm == 0;
        if (project) {
            if (const KXX_CODE rc = gdx__ApproxProjOpenSurfLoopCrv(0, mda_PtrModel(surf), surf,
                                                                   &grid, e.mod_curve, deviation))
                return finish(rc);
            // The projection follows the model curve's own direction, so a backwards use is
            // reversed in place, from the outside in: points 5 to 8 swap as 5 with 8, then 6 with
            // 7. Earlier edge curves lie before curve_start and stay put.
            if (use.sense == 0) {
                ws = gdx__ApproxData;
                for (int a = curve_start, b = ws->num_of_pnts - 1; a < b; ++a, --b) {
                    const GdxLoopPoint pa = gdx__GetLoopPoint(a);
                    gdx__PutLoopPoint(a, gdx__GetLoopPoint(b));
                    gdx__PutLoopPoint(b, pa);
                }
            }
        } else {
            if (const KXX_CODE rc = gdx__LoopCurveBreaks(surf, e.parm, &breaks)) return finish(rc);
            if ((options & GDX_CEC_CLOSE_LOOP) && i == count - 1 && !breaks.empty()) {
                // A loop that its breaks leave open is taken to the curve's end.
                double F[2], L[2], PF[3], PL[3];
                ws = gdx__ApproxData;
                if (count > 1 && ws->num_of_pnts > loop_start) {
                    std::copy_n(ws->parm(loop_start), 2, F);
                } else if (const KXX_CODE rc =
                               gdx__ParmCurveUnitUV(e.parm, breaks.front(), box, F)) {
                    return finish(rc);
                }
                if (const KXX_CODE rc = gdx__ParmCurveUnitUV(e.parm, breaks.back(), box, L))
                    return finish(rc);
                if (const KXX_CODE rc =
                        gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, F[0], F[1], PF))
                    return finish(rc);
                if (const KXX_CODE rc =
                        gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, L[0], L[1], PL))
                    return finish(rc);
                // The gap is measured between model points, not (u, v) pairs, so ends that meet
                // across a seam count as closed. With the ends apart, breaks 0, 0.4, 0.9 become 0,
                // 0.4, 0.9, 1.0.
                if (mth_GetDistance(3, PF, PL) > gdx_Tol(MODEL_SPACE_PNT_TOL) &&
                    breaks.back() != 1.0)
                    breaks.push_back(1.0);
            }
            if (const KXX_CODE rc = gdx__SubDivOpenSurfLoopCurve(GDX_EVAL_NORMALISED, surf, e.parm,
                                                                 breaks.data(), int(breaks.size())))
                return finish(rc);
            gdx__ApproxData->attr_proc = saved_attr;
        }
        gdx__ApproxData->point_type = saved_type;
    }
    ws = gdx__ApproxData;
    if ((options & GDX_CEC_CLOSE_LOOP) && ws->num_of_pnts > loop_start) {
        // A last point on a pole side keeps its own (u, v), and a copy of the loop's first model
        // point is added after it. Elsewhere no point is added, and only the last point's (u, v)
        // is overwritten below.
        if (gdx__OnPoleSide(ws->parm(ws->num_of_pnts - 1), poles)) {
            if (const KXX_CODE rc = gdx_ReallocApproxPoints(0, 1)) return finish(rc);
            ws = gdx__ApproxData;
            std::copy_n(ws->point(loop_start), 3, ws->point(ws->num_of_pnts));
            ++ws->num_of_pnts;
        }
        std::copy_n(ws->parm(loop_start), 2, ws->parm(ws->num_of_pnts - 1));
    }
    return finish(0);
}
