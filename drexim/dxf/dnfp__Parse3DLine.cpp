#include "dxf/dnfp.h"

namespace {
KXX_CODE Fill(void* entity) {
    auto* e = static_cast<dxf_3dline*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyzstr);
    dnfp__CopyPoint(p.point(11), e->xyzend);
    return 0;
}
}  // namespace

KXX_CODE dnfp__Parse3DLine(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_3DLINE_TF, DXF_3DLINE_EXT_TF, Fill, ptr);
}
