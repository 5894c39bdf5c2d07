#pragma once
// Private helpers of the boundary-loop tessellators: the sampling of one interval of a loop curve
// on its surface, and the moves of loop points inside the workspace.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_cbs_int.h"

// A normalised value within rounding of 0 or 1 is that value exactly.
inline double gdx__SnapUnitParm(double x) {
    constexpr double kEps = 2.220446049250313e-16;
    if (x <= kEps) return 0.0;
    if (x >= 1.0 - kEps) return 1.0;
    return x;
}

// A loop point with a coordinate that is not a number has no place on the surface: its chord
// test never holds, and halving would go on down to the convergence step.
inline bool gdx__LoopPointFinite(const double* p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Appends the points of the interval [*t_prev, t_k] of the parameter curve on the surface (box:
// u low, u high, v low, v high), the end excluded. Under the chord tolerance the start point
// P_prev goes in with (u, v) normalised over (lo, hi) when the chord holds, else the interval is
// halved until it does. Otherwise n points are placed evenly from the start, each written with
// its normalised (u, v); method 0 keeps them all, methods 1 and 3 merge straight runs. On return
// *t_prev is t_k and P_prev the last point evaluated (P_k under the chord tolerance).
inline KXX_CODE gdx__SampleLoopInterval(int options, MDA_PTR surf, MDA_PTR curve, const double* box,
                                        double* t_prev, double t_k, double* P_prev,
                                        const double* P_k, const double* uv, const double* lo,
                                        const double* hi, int n) {
    if (!gdx__LoopPointFinite(P_prev) || !gdx__LoopPointFinite(P_k))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->method == GDX_APPROX_CHORD) {
        double tm = 0.0, Pm[3];
        if (gdx__FaceSurfSubDivCritMet(options, surf, curve, 0, *t_prev, t_k, box, P_prev, P_k, &tm,
                                       Pm)) {
            if (const KXX_CODE rc = gdx__AddApproxPointSurfParm(P_prev, ws->tolerance, uv[0], uv[1],
                                                                lo[0], lo[1], hi[0], hi[1]))
                return rc;
            std::copy_n(P_k, 3, P_prev);
            *t_prev = t_k;
            return 0;
        }
        return gdx__SubDivFaceSurf(options, surf, curve, 0, t_prev, t_k, box, P_prev, P_k);
    }
    const double h = (t_k - *t_prev) / n;
    for (int i = 0; i < n; ++i) {
        double w[2];
        if (const KXX_CODE rc =
                gdx__EvalFaceSurfPnt(options, surf, box, curve, *t_prev + i * h, w, P_prev))
            return rc;
        if (!gdx__LoopPointFinite(P_prev)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
        ws = gdx__ApproxData;
        if (ws->method == GDX_APPROX_NUM_PNTS) {
            if (ws->num_of_pnts == ws->capacity)
                if (const KXX_CODE rc = gdx__ResizeApprox()) return rc;
            ws = gdx__ApproxData;
            std::copy_n(P_prev, 3, ws->point(ws->num_of_pnts++));
            if (const KXX_CODE rc = gdx_AddApproxSurfaceParmPoint(w[0], w[1], 0.0, 0.0, 1.0, 1.0))
                return rc;
        } else if (const KXX_CODE rc = gdx__AddApproxPointSurfParm(P_prev, ws->tolerance, w[0],
                                                                   w[1], 0.0, 0.0, 1.0, 1.0)) {
            return rc;
        }
    }
    *t_prev = t_k;
    return 0;
}

// Records the loop as one run: the segment ends left by the sampling are dropped.
inline KXX_CODE gdx__EndLoopRun(int saved_segs) {
    gdx_approx_data* ws = gdx__ApproxData;
    ws->num_of_segs = saved_segs;
    return gdx__ApproxEndSeg(ws);
}

// Loop points of the current workspace moved as pairs of model and parameter point.
struct GdxLoopPoint {
    double p[3];
    double uv[2];
};
inline GdxLoopPoint gdx__GetLoopPoint(int i) {
    const gdx_approx_data* ws = gdx__ApproxData;
    GdxLoopPoint e;
    std::copy_n(ws->point(i), 3, e.p);
    std::copy_n(ws->parm(i), 2, e.uv);
    return e;
}
inline void gdx__PutLoopPoint(int i, const GdxLoopPoint& e) {
    gdx_approx_data* ws = gdx__ApproxData;
    std::copy_n(e.p, 3, ws->point(i));
    std::copy_n(e.uv, 2, ws->parm(i));
}
// Inserts a copy of point k at k (the room is the caller's).
inline void gdx__InsertLoopCopy(int k) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n = ws->num_of_pnts;
    std::memmove(ws->point(k + 1), ws->point(k), sizeof(double) * 3 * (n - k));
    std::memmove(ws->parm(k + 1), ws->parm(k), sizeof(double) * 2 * (n - k));
    ++ws->num_of_pnts;
}
inline void gdx__RemoveLoopPoint(int k) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n = ws->num_of_pnts;
    std::memmove(ws->point(k), ws->point(k + 1), sizeof(double) * 3 * (n - k - 1));
    std::memmove(ws->parm(k), ws->parm(k + 1), sizeof(double) * 2 * (n - k - 1));
    --ws->num_of_pnts;
}
// Room for one more point.
inline KXX_CODE gdx__LoopRoomForOne() {
    while (gdx__ApproxData->num_of_pnts + 1 > gdx__ApproxData->capacity)
        if (const KXX_CODE rc = gdx__ResizeApprox()) return rc;
    return 0;
}

// The surface of a loop (that of the first face of its first edge curve) and what the first edge
// curve offers: its parameter curve there and whether its model curve is preferred.
struct GdxLoopEdge {
    MDA_PTR surf = 0, mod_curve = 0, parm = 0;
    int mod_pref = 0;
};
inline KXX_CODE gdx__ReadLoopEdge(MDA_PTR edge_curve, GdxLoopEdge* e) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, edge_curve, GDX_EDGE_CURVE_TF)) return rc;
    const auto* ec = lock.as<const gdx_edge_curve>();
    if (ec->num_faces < 1 || ec->faces == nullptr)
        return lock.close(mpm__SetError(0, GDX_BADDATA, MPM_ERROR));
    e->surf = ec->faces[0].surf;
    e->parm = ec->faces[0].parm;
    e->mod_curve = ec->mod_curve;
    e->mod_pref = ec->mod_pref_flag;
    return lock.close(0);
}

// Coordinate d of the parameter point i of the current workspace.
inline double& gdx__LoopUV(int i, int d) {
    return gdx__ApproxData->parm(i)[d];
}
