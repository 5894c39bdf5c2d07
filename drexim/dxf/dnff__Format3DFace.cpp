#include "dxf/dnff.h"

namespace {
KXX_CODE Fill(const void* entity) {
    const auto* e = static_cast<const dxf_3dface*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->xyz1));
    p.setPoint(11, dnfp__Point(e->xyz2));
    p.setPoint(12, dnfp__Point(e->xyz3));
    p.setPoint(13, dnfp__Point(e->xyz4));
    p.setInt(70, static_cast<std::int16_t>(e->iveflg));
    return 0;
}
}  // namespace

KXX_CODE dnff__Format3DFace(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEnt3dFace, Fill);
}
