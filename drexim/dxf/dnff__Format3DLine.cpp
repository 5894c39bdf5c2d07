#include "dxf/dnff.h"

namespace {
KXX_CODE Fill(const void* entity) {
    const auto* e = static_cast<const dxf_3dline*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->xyzstr));
    p.setPoint(11, dnfp__Point(e->xyzend));
    return 0;
}
}  // namespace

KXX_CODE dnff__Format3DLine(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEnt3dLine, Fill);
}
