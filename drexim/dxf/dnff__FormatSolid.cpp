#include "dxf/dnff.h"

namespace {
KXX_CODE Fill(const void* entity) {
    const auto* e = static_cast<const dxf_solid*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->xyz1));
    p.setPoint(11, dnfp__Point(e->xyz2));
    p.setPoint(12, dnfp__Point(e->xyz3));
    p.setPoint(13, dnfp__Point(e->xyz4));
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatSolid(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntSolid, Fill);
}
