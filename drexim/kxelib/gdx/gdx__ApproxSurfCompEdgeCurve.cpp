#include <vector>

#include "kxelib/gdx/gdx_loopcurve_int.h"

namespace {
// The working lists of a loop collected from its parameter curves.
struct GdxLoopLists {
    std::vector<double> uv;          // normalised (u, v) per loop point
    std::vector<double> t;           // the point's parameter on its piece
    std::vector<std::int32_t> ends;  // loop points up to the end of each piece
    std::vector<MDA_PTR> curves;     // each piece's parameter curve
    int size() const { return static_cast<int>(t.size()); }
};

// Collects the points of one piece from the scratch workspace. The first point repeats the last
// one of the piece before, unless the two lie on opposite sides of a seam.
void gdx__CollectPiece(GdxLoopLists* L, const gdx_approx_data* tmp, const double* box,
                       const int* closed, double eps) {
    const int n = tmp->num_of_pnts;
    for (int i = 0; i < n; ++i) {
        const double* P = tmp->point(i);
        const double w[2] = {gdx__SnapUnitParm((P[0] - box[0]) / (box[1] - box[0])),
                             gdx__SnapUnitParm((P[1] - box[2]) / (box[3] - box[2]))};
        if (L->size() > 0) {
            const double* last = &L->uv[L->uv.size() - 2];
            if (i == 0) {
                bool across = false;
                for (int d = 0; d < 2; ++d)
                    if (closed[d] && ((last[d] <= eps && 1.0 - w[d] <= eps) ||
                                      (1.0 - last[d] <= eps && w[d] <= eps)))
                        across = true;
                if (!across) continue;
            }
            if (mth_CompareDouble(2, w, last) < 0) continue;
        }
        L->uv.insert(L->uv.end(), {w[0], w[1]});
        L->t.push_back(tmp->parm(i)[0]);
    }
}

// A piece that begins across the seam from where the one before it ended: the loop's values on
// one side are carried on past 1 so that the list runs on without a jump.
void gdx__UnwrapLoop(GdxLoopLists* L, const int* closed, double eps) {
    const int count = L->size();
    double(*UV)[2] = reinterpret_cast<double(*)[2]>(L->uv.data());
    for (int b = 1; b < count; ++b) {
        const int a = b - 1;
        for (int d = 0; d < 2; ++d) {
            if (!closed[d]) continue;
            const int o = 1 - d;
            const bool low_high = UV[a][d] <= eps && 1.0 - UV[b][d] <= eps;
            const bool high_low = 1.0 - UV[a][d] <= eps && UV[b][d] <= eps;
            if (!(low_high || high_low) || b == count - 1 || L->t[b] != 0.0) continue;
            if (low_high) {
                if (!(std::fabs(UV[b][o] - UV[a][o]) < eps && UV[b][o] > eps)) continue;
                for (int c = a; c >= 0; --c) {
                    if (UV[c][d] > 1.0) break;
                    UV[c][d] += 1.0;
                    if (c != a && UV[c][d] == 2.0) break;
                }
            } else {
                if (!(std::fabs(UV[b][o] - UV[a][o]) < eps && UV[b][o] < eps)) continue;
                for (int c = b; c < count; ++c) {
                    UV[c][d] += 1.0;
                    if (c != b && UV[c][d] == 1.0 && c != count - 1 && UV[c + 1][d] > 0.5) break;
                }
            }
        }
    }
}

// The parameter curves of the loop tessellated piece by piece in the scratch workspace, in the
// surface's own units.
KXX_CODE gdx__CollectLoop(const gdx_comp_edge_curve* cec, gdx_approx_data* tmp, const double* box,
                          const int* closed, double eps, GdxLoopLists* L) {
    for (int i = 0; i < cec->num_of_edge_curves; ++i) {
        GdxLoopEdge e;
        if (const KXX_CODE rc = gdx__ReadLoopEdge(cec->surf_curves[i].edge_curve, &e)) return rc;
        std::vector<MDA_PTR> pieces{e.parm};
        GdxLock comp;
        int type = 0, form = 0;
        if (e.parm != 0 && mda_ReadTypeForm(e.parm, &type, &form) == 0 &&
            ddf_MakeTF(type, form) == GDX_COMP_CURVE_TF) {
            if (const KXX_CODE rc = comp.lock(0, e.parm)) return rc;
            const auto* cc = comp.as<const gdx_comp_curve>();
            if (!gdx__CompArraysHoldCount(cc))
                return comp.close(mpm__SetError(0, GDX_BADDATA, MPM_ERROR));
            pieces.assign(cc->curves, cc->curves + cc->num_of_curves);
        }
        for (const MDA_PTR piece : pieces) {
            tmp->num_of_pnts = tmp->num_of_segs = tmp->run_start = 0;
            if (const KXX_CODE rc = gdx_ApproxCurve(0, piece)) return comp.close(rc);
            L->curves.push_back(piece);
            gdx__CollectPiece(L, tmp, box, closed, eps);
            L->ends.push_back(L->size());
        }
        if (const KXX_CODE rc = comp.close(0)) return rc;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx__ApproxSurfCompEdgeCurve(int /*options*/, const gdx_comp_edge_curve* cec,
                                      std::int32_t* u_seam, std::int32_t* v_seam,
                                      double* deviation) {
    *deviation = 0.0;
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    if (cec->num_of_edge_curves < 1 || cec->surf_curves == nullptr)
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    GdxLoopEdge e0;
    if (const KXX_CODE rc = gdx__ReadLoopEdge(cec->surf_curves[0].edge_curve, &e0)) return rc;
    const MDA_PTR surf = e0.surf;
    int closed[2] = {0, 0};
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surf, &closed[0], &closed[1])) return rc;
    const std::int32_t saved_attr = gdx__ApproxData->attr_proc;
    gdx_SetLinearApproxAttrProc(0);

    double eps = gdx_Tol(PARM_SPACE_PNT_TOL);
    int first = gdx__ApproxData->num_of_pnts;
    int crossings = -1;
    if (e0.parm == 0 || (e0.mod_pref != 0 && gdx__ApproxData->settings->edge_flag != 0)) {
        if (const KXX_CODE rc = gdx__AllocateApproxParmPoints()) return rc;
        first = gdx__ApproxData->num_of_pnts;
        if (const KXX_CODE rc =
                gdx__ApproxProjSurfLoopCurve(0, surf, cec, u_seam, v_seam, deviation))
            return rc;
    } else {
        GdxLoopLists L;
        {
            GdxScratchApprox scratch;
            if (const KXX_CODE rc = scratch.push()) return rc;
            gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
            gdx_approx_data* tmp = scratch.get();
            double box[4];
            gdx_GetSurfPBounds(0, surf, box);
            if (tmp->method == GDX_APPROX_CHORD ||
                (tmp->method == GDX_APPROX_PER_SEG && tmp->tolerance > gdx_Tol(ZERO_TOL))) {
                // The parameter curves are followed in the surface's own units; the loop's
                // points are held against the seams as normalised values, by a normalised step.
                const double tol = tmp->tolerance;
                double own = 0.1;
                gdx__FindSurfaceApproxParmEps(1, surf, tol, &own);
                tmp->tolerance = own;
                tmp->tolerance_sq = own * own;
                eps = 0.1;
                gdx__FindSurfaceApproxParmEps(0, surf, tol, &eps);
            }
            try {
                if (const KXX_CODE rc = gdx__CollectLoop(cec, tmp, box, closed, eps, &L)) return rc;
            } catch (const std::bad_alloc&) {
                return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
            }
        }
        if (closed[0] || closed[1]) gdx__UnwrapLoop(&L, closed, eps);
        if (L.size() == 0) {
            gdx__ApproxData->attr_proc = saved_attr;
            return 0;
        }
        gdx_approx_data* ws = gdx__ApproxData;
        first = ws->num_of_pnts;
        const int saved_segs = ws->num_of_segs;
        if (const KXX_CODE rc =
                gdx__SubDivSurfLoopCurve(GDX_EVAL_NORMALISED, surf, L.uv.data(), L.ends.data(),
                                         L.curves.data(), L.t.data(), L.size(), u_seam, v_seam))
            return rc;
        ws = gdx__ApproxData;
        ws->num_of_segs = saved_segs;
        ws->run_start = first;
        const int n = ws->num_of_pnts;
        if (n > first && mth_GetSquaredDistance(3, ws->point(first), ws->point(n - 1)) <=
                             gdx_Tol(MODEL_SPACE_PNT_TOL)) {
            // Closed in space: closed exactly in the parameters too, unless its ends lie a whole
            // turn apart.
            const double d = mth_GetDistance(2, ws->parm(first), ws->parm(n - 1));
            if (gdx_Tol(ZERO_TOL) < d && d < 1.0 - gdx_Tol(INTERSECT_TOL)) {
                if (const KXX_CODE rc = gdx__LoopRoomForOne()) return rc;
                gdx__PutLoopPoint(n, gdx__GetLoopPoint(first));
                ++gdx__ApproxData->num_of_pnts;
            }
            if (const KXX_CODE rc =
                    gdx__CECSeamPass(first, closed[0], closed[1], u_seam, v_seam, &crossings))
                return rc;
        }
    }
    gdx__ApproxData->attr_proc = saved_attr;
    return gdx__CECSeamFinalForm(first, closed[0], closed[1], cec->closed, eps, u_seam, v_seam,
                                 crossings);
}
