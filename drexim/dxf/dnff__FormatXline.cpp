#include "dxf/dnff.h"

namespace {
KXX_CODE Fill(const void* entity) {
    const auto* e = static_cast<const dxf_xline*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->base));
    p.setPoint(11, dnfp__Point(e->vector));
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatXline(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntXline, Fill);
}
