/*
 * Approximates a curve by chords and returns their points as packed x, y, z triples, read from the
 * shared gdx__ApproxData before it is freed.
 */
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__ChordPoints(MDA_PTR curve, double tol, std::vector<double>* points) {
    EAM_ATTR_INFO attr{};
    gdx_InitAttrInfo(0, &attr);
    if (const KXX_CODE rc = gdx_AllocateApprox(2, 500, 300, 0, &attr)) return rc;
    KXX_CODE rc = gdx_SetLinearApproxAttrProc(0);
    if (rc == 0) rc = gdx_SetLinearApproxMethod(2);
    if (rc == 0) rc = gdx_SetLinearApproxTol(tol);
    if (rc == 0) rc = gdx_ApproxCurve(0, curve);
    if (rc == 0) {
        points->resize(3 * static_cast<std::size_t>(gdx__ApproxData->num_of_pnts));
        gdx__MoveApprox3DPnts(0, points->data());
    }
    // Reached after a failed step too, so the allocation is released there as well.
    gdx__FreeApprox();
    return rc;
}
