#include "dxf/dnfp.h"

namespace {
KXX_CODE Fill(void* entity) {
    auto* e = static_cast<dxf_ray*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->base);
    dnfp__CopyPoint(p.point(11), e->vector);
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseRay(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_RAY_TF, DXF_RAY_EXT_TF, Fill, ptr);
}
