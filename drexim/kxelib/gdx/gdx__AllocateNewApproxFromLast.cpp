/*
 * Copies the method, its controlling value, the point type and the edge flag into a new workspace,
 * while GDX_APPROX_KEEP leaves the old one allocated. Attributes start from a fresh EAM_ATTR_INFO.
 */
#include "kxelib/gdx/gdx_int.h"

// A scratch workspace that approximates the way the current one does.
KXX_CODE gdx__AllocateNewApproxFromLast() {
    const gdx_approx_data* last = gdx__ApproxData;
    // Read everything before allocating, as gdx__ApproxData refers to the new workspace
    // afterwards.
    const int method = last->method;
    const double tolerance = last->tolerance;
    const int per_seg = last->settings->pnts_per_seg;
    const int num = last->settings->num_of_pnts;
    const int type = last->point_type;
    const int edge_flag = last->settings->edge_flag;
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    if (const KXX_CODE rc = gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, &info)) return rc;
    gdx_SetLinearApproxMethod(method);
    // The tolerance matters only to these two methods; the others carry over a point count.
    if (method == GDX_APPROX_CHORD || method == GDX_APPROX_PER_SEG) {
        gdx_SetLinearApproxTol(tolerance);
        if (method == GDX_APPROX_PER_SEG) gdx_SetLinearApproxPntsPerSeg(per_seg);
    } else {
        gdx_SetLinearApproxNumOfPnts(num);
    }
    gdx_SetLinearApproxPointType(type);
    gdx__ApproxData->settings->edge_flag = edge_flag;
    return 0;
}
