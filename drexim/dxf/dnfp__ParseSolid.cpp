#include "dxf/dnfp.h"

namespace {
KXX_CODE Fill(void* entity) {
    auto* e = static_cast<dxf_solid*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyz1);
    dnfp__CopyPoint(p.point(11), e->xyz2);
    dnfp__CopyPoint(p.point(12), e->xyz3);
    dnfp__CopyPoint(p.point(13), e->xyz4);
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseSolid(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_SOLID_TF, DXF_SOLID_EXT_TF, Fill, ptr);
}
