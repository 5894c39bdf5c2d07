#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadArc(void* entity) {
    auto* e = static_cast<dxf_arc*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyzloc);
    e->radius = p.real(40);
    e->sang = dnfp__ToDegrees(p.real(50));
    e->eang = dnfp__ToDegrees(p.real(51));
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseArc(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_ARC_TF, DXF_ARC_EXT_TF, ReadArc, ptr);
}
