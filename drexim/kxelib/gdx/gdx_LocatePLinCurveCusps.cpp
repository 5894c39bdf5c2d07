#include <cmath>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

// Corners of the chords of a linear approximation sharper than the cosine limit, and both ends of
// straight stretches of at least three collinear chords.
KXX_CODE gdx_LocatePLinCurveCusps(int options, MDA_PTR curve, double cosine, double** cusps,
                                  int* count) {
    *cusps = nullptr;
    *count = 0;
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    if (const KXX_CODE rc = gdx_AllocateApprox(GDX_APPROX_KEEP, 2000, 500, 0, &info)) return rc;
    std::vector<double> v;
    KXX_CODE rc = gdx_SetLinearApproxAttrProc(0);
    if (rc == 0) rc = gdx_SetLinearApproxMethod(GDX_APPROX_MAX_METHOD);
    if (rc == 0) rc = gdx_SetLinearApproxTol(0.0);
    if (rc == 0) rc = gdx_SetLinearApproxPntsPerSeg(2);
    if (rc == 0) {
        gdx__ApproxData->settings->drop_coincident = 0;
        rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    }
    if (rc == 0) rc = gdx_ApproxCurve(0, curve);
    if (rc == 0 && gdx__ApproxData->num_of_pnts >= 3) {
        const gdx_approx_data* ws = gdx__ApproxData;
        const int N = ws->num_of_pnts;
        const double* V = ws->points.data();
        const auto parm = [&](int j) { return ws->parm(j)[0]; };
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
    gdx__FreeApprox();
    if (rc != 0) return rc;
    if (!(options & GDX_EVAL_NORMALISED) && !v.empty()) {
        double range[2];
        if (const KXX_CODE e = gdx_GetCurvePBounds(0, curve, range)) return e;
        for (double& p : v) p = range[0] + (range[1] - range[0]) * p;
    }
    return gdx__HandOutDoubles(v, cusps, count);
}
