/*
 * Routes a curve to the tessellator for its type tag, with the shared workspace gdx__ApproxData
 * required to exist beforehand. A composite edge curve needs one more decision: the closure of its
 * first edge's surface selects one of two boundary tessellators. Their numeric results stay in the
 * workspace, while the return value carries only the error code.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_loopcurve_int.h"

namespace {
// A boundary loop goes to the tessellator of its surface's closure; the results are left in the
// workspace for the curve-bounded surface code.
KXX_CODE gdx__ApproxCompEdgeCurve(int options, const gdx_comp_edge_curve* cec) {
    gdx_approx_data* ws = gdx__ApproxData;
    // Cleared ahead of every return, so an early error cannot leave an earlier boundary's figures
    // behind. The open-surface path is handed edge_result alone.
    ws->edge_result = 0.0;
    ws->edge_result_a = ws->edge_result_b = 0;
    if (options & GDX_CEC_AS_OPEN)
        return gdx__ApproxOpenSurfCmpEdgCrv(options, cec, &ws->edge_result);
    if (cec->num_of_edge_curves < 1 || cec->surf_curves == nullptr)
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    // Only the first edge is read; its surface decides for the whole loop.
    GdxLoopEdge e0;
    if (const KXX_CODE rc = gdx__ReadLoopEdge(cec->surf_curves[0].edge_curve, &e0)) return rc;
    int u_closed = 0, v_closed = 0;
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, e0.surf, &u_closed, &v_closed)) return rc;
    // Closure in a single direction is enough to leave the open-surface path.
    if (!u_closed && !v_closed) return gdx__ApproxOpenSurfCmpEdgCrv(options, cec, &ws->edge_result);
    return gdx__ApproxSurfCompEdgeCurve(options, cec, &ws->edge_result_a, &ws->edge_result_b,
                                        &ws->edge_result);
}
}  // namespace

KXX_CODE gdx__ApproxCurve(int options, void* curve) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    // Being a named local, this object lives until the chosen tessellator has returned; an unnamed
    // temporary would already be destroyed at the end of this statement.
    const GdxApproxPointTol lowered(ws->tolerance);
    switch (gdx__EntityTF(curve)) {
        case GDX_CONIC_TF:
            return gdx__ApproxConic(options, static_cast<const gdx_conic*>(curve));
        case GDX_NURB_CURVE_TF:
            return gdx__ApproxNurbCurve(options, static_cast<const gdx_nurb_curve*>(curve));
        case GDX_ARC_TF:
            return gdx__ApproxArc(options, static_cast<const gdx_arc*>(curve));
        case GDX_SPLINE_CURVE_TF:
            return gdx__ApproxParmSplCurve(options, static_cast<const gdx_spline_curve*>(curve));
        case GDX_POLYLINE_TF:
            return gdx__ApproxPolyline(options, static_cast<const gdx_polyline*>(curve));
        case GDX_COMP_CURVE_TF:
            return gdx__ApproxComposite(options, static_cast<const gdx_comp_curve*>(curve));
        case GDX_TRIM_CURVE_TF:
            return gdx_ApproxTrimCurve(options, static_cast<const gdx_trim_curve*>(curve));
        case GDX_OFFSET_CURVE_TF:
            return gdx_ApproxOffsetCurve(options, static_cast<const gdx_offset_curve*>(curve));
        case GDX_COMP_EDGE_CURVE_TF:
            return gdx__ApproxCompEdgeCurve(options,
                                            static_cast<const gdx_comp_edge_curve*>(curve));
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
