#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadPoint(void* entity) {
    auto* e = static_cast<dxf_point*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyzloc);
    e->xaxisang = p.real(50);
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParsePoint(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_POINT_TF, DXF_POINT_EXT_TF, ReadPoint, ptr);
}
