/*
 * Collects the parameters at which a linear approximation of a curve places its points, optionally
 * merged with those of a second curve. It works in a newly allocated workspace, which is released
 * before returning unless a failed growth has already removed it.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_approx_kinds.h"

KXX_CODE gdx__CurveBreakpoints(MDA_PTR curve, bool drop_close, MDA_PTR second, bool reverse_first,
                               std::vector<double>* list) {
    if (const KXX_CODE rc = gdx__AllocateNewApproxFromLast()) return rc;
    gdx_approx_data* ws = gdx__ApproxData;
    ws->attr_proc = 0;
    KXX_CODE rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (rc == 0) rc = gdx_ApproxCurve(0, curve);
    if (gdx__ApproxData != ws) return rc;  // a failed growth took the workspace away
    if (rc != 0) {
        gdx__FreeApprox();
        return rc;
    }
    const int n = ws->num_of_pnts;
    list->clear();
    list->reserve(n);
    const double ztol = gdx_Tol(ZERO_TOL);
    for (int i = 0; i < n; ++i) {
        // Reading backwards while mapping t to 1 - t keeps the list ascending: 0, 0.3, 1 becomes
        // 0, 0.7, 1.
        const double t = reverse_first && n > 2 ? 1.0 - ws->parm(n - 1 - i)[0] : ws->parm(i)[0];
        if (drop_close && !list->empty() && !(t > list->back() + ztol)) continue;
        list->push_back(t);
    }
    if (second != 0) {
        // The second curve reuses the workspace from empty, as the first curve's parameters now
        // live in list.
        ws->num_of_pnts = ws->num_of_segs = ws->run_start = 0;
        rc = gdx_ApproxCurve(0, second);
        if (gdx__ApproxData != ws) return rc;
        double* merged = static_cast<double*>(std::malloc(sizeof(double) * std::max<std::size_t>(list->size(), 1)));
        int count = static_cast<int>(list->size());
        if (rc == 0 && merged == nullptr) rc = mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        if (rc == 0) {
            std::copy(list->begin(), list->end(), merged);
            // The merge gets the address of the buffer pointer, so whatever pointer it leaves is
            // the one freed below.
            rc = gdx__ParmMerge(ws->num_of_pnts, ws->num_of_pnts > 0 ? ws->parm(0) : nullptr, 1,
                                &count, &merged);
            if (rc == 0) list->assign(merged, merged + count);
        }
        std::free(merged);
    }
    gdx__FreeApprox();
    return rc;
}
