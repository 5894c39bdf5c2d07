/*
 * Writes a circle through the shared entity frame, which calls FillCircle to put xyzloc in group
 * 10 and the radius in group 40.
 */
#include "dxf/dnff.h"

namespace {
KXX_CODE FillCircle(const void* entity) {
    const auto* e = static_cast<const dxf_circle*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->xyzloc));
    p.setReal(40, e->radius);
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatCircle(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntCircle, FillCircle);
}
