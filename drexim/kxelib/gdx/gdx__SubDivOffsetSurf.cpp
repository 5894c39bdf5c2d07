#include "kxelib/gdx/gdx_offsurf_int.h"

// Adds the start points of the halves of the piece from ws to we that stand, in order; leaves
// ws = we and ps = pe for the caller, who adds the end point.
KXX_CODE gdx__SubDivOffsetSurf(int options, const void* base, double distance, int force,
                               double* ws, const double* we, double* ps, const double* pe) {
    const double conv = gdx_Tol(CONVERGE_TOL);
    double wm[2], q[3];
    while (gdx__OffsetSurfSubDivCritMet(options, base, distance, force, ws, we, ps, pe, wm, q) ==
           0) {
        if (!(std::fabs(wm[0] - ws[0]) >= conv || std::fabs(wm[1] - ws[1]) >= conv))
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        if (const KXX_CODE rc = gdx__SubDivOffsetSurf(options, base, distance, force, ws, wm, ps, q))
            return rc;
    }
    const gdx_approx_data* ap = gdx__ApproxData;
    if (const KXX_CODE rc =
            gdx__AddApproxPointSurfParm(ps, ap->tolerance, ws[0], ws[1], 0.0, 0.0, 1.0, 1.0))
        return rc;
    std::copy(pe, pe + 3, ps);
    ws[0] = we[0], ws[1] = we[1];
    return 0;
}
