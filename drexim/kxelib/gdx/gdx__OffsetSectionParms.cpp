/*
 * Collects the parameters at which the linear approximation of a curve's offset places its points,
 * using a newly allocated approximation workspace that is released again here. The list is
 * replaced only on success.
 */
#include "kxelib/gdx/gdx_offsurf_int.h"

KXX_CODE gdx__OffsetSectionParms(MDA_PTR curve, const double* N, double distance, bool drop_close,
                                 std::vector<double>* list) {
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
    if (const KXX_CODE rc = gdx__AllocateNewApproxFromLast()) return rc;
    gdx_approx_data* ws = gdx__ApproxData;
    ws->attr_proc = 0;
    KXX_CODE rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (rc == 0)
        rc = gdx__WithLock(curve, [&](GdxLock& lock) {
            return gdx__ApproxOffsetCurve(0, lock.get(), N, distance, range[0], range[1]);
        });
    if (gdx__ApproxData != ws) return rc;  // a failed growth took the workspace away
    if (rc == 0) {
        list->clear();
        const double ztol = gdx_Tol(ZERO_TOL);
        for (int i = 0; i < ws->num_of_pnts; ++i) {
            const double t = ws->parm(i)[0];
            // With drop_close the list rises strictly: a parameter no more than ztol past the last
            // one kept is left out.
            if (drop_close && !list->empty() && !(t > list->back() + ztol)) continue;
            list->push_back(t);
        }
    }
    gdx__FreeApprox();
    return rc;
}
