/*
 * Writes a point as its location and its x-axis angle, the angle passed through dnff__Positive
 * first.
 */
#include "dxf/dnff.h"

namespace {
KXX_CODE FillPoint(const void* entity) {
    const auto* e = static_cast<const dxf_point*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->xyzloc));
    p.setReal(50, dnff__Positive(e->xaxisang));
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatPoint(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntPoint, FillPoint);
}
