/*
 * Writes an arc through the shared entity frame.
 */
#include "dxf/dnff.h"

namespace {
KXX_CODE FillArc(const void* entity) {
    const auto* e = static_cast<const dxf_arc*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->xyzloc));
    p.setReal(40, e->radius);
    // Angles are turned from degrees into radians: 90 goes in as about 1.5708.
    p.setReal(50, dnff__ToRadians(e->sang));
    p.setReal(51, dnff__ToRadians(e->eang));
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatArc(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntArc, FillArc);
}
