#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadCircle(void* entity) {
    auto* e = static_cast<dxf_circle*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyzloc);
    e->radius = p.real(40);
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseCircle(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_CIRCLE_TF, DXF_CIRCLE_EXT_TF, ReadCircle, ptr);
}
