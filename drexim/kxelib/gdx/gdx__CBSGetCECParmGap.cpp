/*
 * Measures how far apart, in the parameter space of the surface, the curves of a boundary loop lie
 * where one ends and the next begins. The body reads the surface data once into a GdxGapSurface
 * and passes it on for each loop. One gap and one status run through all the loops: the gap only
 * grows, and a status of 2 is never set back to 1. The first failing call ends the measuring and
 * its code is returned.
 */
#include <cmath>
#include <optional>

#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_topology.h"
#include "kxelib/mth/mth.h"

namespace {
// Surface evaluation at a knot in v from the span below.
constexpr int kGapLeftInV = 8;

struct GdxGapSurface {
    MDA_PTR surf;
    double bounds[4];
    int closure[2];
    int poles;
};

KXX_CODE gdx__GapCurveEnd(MDA_PTR curve, double t, double* point) {
    return gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, t, 0, point);
}

// The joints of one loop, from the end of its last curve round to the end of its last curve.
KXX_CODE gdx__GapOfLoop(const GdxGapSurface& s, MDA_PTR cec, double model_tol, double* gap,
                        int* status) {
    std::vector<gdx_surf_curve_use> uses;
    if (const KXX_CODE rc = gdx__ReadCECUses(cec, &uses, GCC_NOMEMORY)) return rc;
    if (uses.empty()) return 0;
    // With curves A, B and C the joints are taken as C-A, A-B, B-C, so the closing joint needs no
    // step of its own.
    MDA_PTR parm = 0;
    int index = -1;
    if (const KXX_CODE rc =
            gdx_ECGetParmCurve(0, s.surf, uses.back().sense, uses.back().edge_curve, &parm, &index))
        return rc;
    if (parm == 0) return 0;
    double e[3];
    if (const KXX_CODE rc = gdx__GapCurveEnd(parm, 1.0, e)) return rc;
    for (const gdx_surf_curve_use& use : uses) {
        if (const KXX_CODE rc =
                gdx_ECGetParmCurve(0, s.surf, use.sense, use.edge_curve, &parm, &index))
            return rc;
        // The end point e stays as it was, so the next joint is measured from the last curve that
        // has a parameter curve.
        if (parm == 0) continue;
        double st[3];
        if (const KXX_CODE rc = gdx__GapCurveEnd(parm, 0.0, st)) return rc;
        // A joint no wider than the gap so far is passed over without evaluating the surface: with
        // a gap of 0.01, one of 0.004 changes neither gap nor status.
        if (mth_GetDistance(3, st, e) > *gap) {
            double Ps[3], Pe[3];
            if (const KXX_CODE rc = gdx_EvalSurfacePnt(kGapLeftInV, s.surf, st[0], st[1], Ps))
                return rc;
            if (const KXX_CODE rc = gdx_EvalSurfacePnt(kGapLeftInV, s.surf, e[0], e[1], Pe))
                return rc;
            // Ends that lie model_tol or more apart on the surface itself are reported through the
            // status and leave the gap alone.
            if (mth_GetDistance(3, Ps, Pe) >= model_tol) {
                *status = 2;
            } else {
                double g = 0.0;
                gdx__PointsGetParmGap(0, st, e, s.bounds, s.closure, s.poles, &g);
                *gap = std::max(*gap, g);
            }
        }
        if (const KXX_CODE rc = gdx__GapCurveEnd(parm, 1.0, e)) return rc;
    }
    return 0;
}

KXX_CODE CBSGetCECParmGapBody(MDA_PTR cbs, double model_tol, double* gap, int* status) {
    *gap = 0.0;
    *status = 1;
    GdxGapSurface s{};
    std::vector<MDA_PTR> bounds;
    if (const KXX_CODE rc = gdx__ReadCBSBounds(cbs, &s.surf, &bounds, GCC_NOMEMORY)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, s.surf, &s.closure[0], &s.closure[1]))
        return rc;
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, s.surf, s.bounds)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfPoles(0, s.surf, &s.poles)) return rc;
    for (const MDA_PTR cec : bounds)
        if (const KXX_CODE rc = gdx__GapOfLoop(s, cec, model_tol, gap, status)) return rc;
    return 0;
}
}  // namespace

KXX_CODE gdx__CBSGetCECParmGap(int /*options*/, MDA_PTR cbs, double /*point_tol*/, double model_tol,
                               double* gap, int* status) {
    return mpm__NoMemoryGuard(GCC_NOMEMORY,
                              [&] { return CBSGetCECParmGapBody(cbs, model_tol, gap, status); });
}
