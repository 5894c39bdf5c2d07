#include <cmath>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

namespace {
// The corners and straight-run ends among the N chord points V, whose normalised parameters
// parm(j) gives.
template <class Parm>
void gdx__ChordCusps(int N, const double* V, Parm parm, double cosine, std::vector<double>& v) {
    if (N < 3) return;
    const double ctol = gdx_Tol(COLLINEAR_TOL);
    int run = 0;
    for (int j = 1; j <= N - 2; ++j) {
        double d[3], e[3];
        mth_MakeVector(3, V + 3 * (j - 1), V + 3 * j, d);
        mth_MakeVector(3, V + 3 * j, V + 3 * (j + 1), e);
        const double c = mth_CosineTwoVectors(d, e, 3);
        if (c > 0.0 && std::fabs(1.0 - c) <= ctol) {
            ++run;
            if (j == N - 2 && run >= 2 && j - run != 0) v.push_back(parm(j - run));
        } else if (run >= 2) {
            if (j - run - 1 != 0) v.push_back(parm(j - run - 1));
            v.push_back(parm(j));
            run = 0;
        } else {
            if (c < cosine) v.push_back(parm(j));
            run = 0;
        }
    }
}
// Corners of the chords of a linear approximation sharper than the cosine limit, and both ends of
// straight stretches of at least three collinear chords.
KXX_CODE LocatePLinCurveCuspsBody(int options, MDA_PTR curve, double cosine, double** cusps,
                                  int* count) {
    *cusps = nullptr;
    *count = 0;
    std::vector<double> v;
    bool done = false;
    {
        // Two points per segment draw a polyline as its own points, the k-th at k / (n - 1):
        // they are read where they are kept, without a workspace.
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
        if (lock.tf() == GDX_POLYLINE_TF) {
            const auto* pl = lock.as<gdx_polyline>();
            const int n = pl->num_of_pnts;
            const double range = n - 1;
            gdx__ChordCusps(
                n, pl->points, [range](int j) { return j / range; }, cosine, v);
            done = true;
        }
        if (const KXX_CODE rc = lock.release()) return rc;
    }
    if (!done) {
        EAM_ATTR_INFO info{};
        gdx_InitAttrInfo(0, &info);
        GdxScratchApprox scratch;
        if (const KXX_CODE rc = scratch.push(2000, 500, &info)) return rc;
        KXX_CODE rc = gdx_SetLinearApproxAttrProc(0);
        if (rc == 0) rc = gdx_SetLinearApproxMethod(GDX_APPROX_MAX_METHOD);
        if (rc == 0) rc = gdx_SetLinearApproxTol(0.0);
        if (rc == 0) rc = gdx_SetLinearApproxPntsPerSeg(2);
        if (rc == 0) {
            gdx__ApproxData->settings->drop_coincident = 0;
            rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
        }
        if (rc == 0) rc = gdx_ApproxCurve(0, curve);
        if (rc != 0) return rc;
        const gdx_approx_data* ws = scratch.get();
        gdx__ChordCusps(
            ws->num_of_pnts, ws->points.data(), [ws](int j) { return ws->parm(j)[0]; }, cosine, v);
    }
    if (!(options & GDX_EVAL_NORMALISED) && !v.empty()) {
        double range[2];
        if (const KXX_CODE e = gdx_GetCurvePBounds(0, curve, range)) return e;
        for (double& p : v) p = range[0] + (range[1] - range[0]) * p;
    }
    return gdx__HandOutDoubles(v, cusps, count);
}
}  // namespace

KXX_CODE gdx_LocatePLinCurveCusps(int options, MDA_PTR curve, double cosine, double** cusps,
                                  int* count) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return LocatePLinCurveCuspsBody(options, curve, cosine, cusps, count);
    });
}
