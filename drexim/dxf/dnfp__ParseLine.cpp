#include "dxf/dnfp.h"

namespace {
KXX_CODE Fill(void* entity) {
    auto* e = static_cast<dxf_line*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyzstr);
    dnfp__CopyPoint(p.point(11), e->xyzend);
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseLine(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_LINE_TF, DXF_LINE_EXT_TF, Fill, ptr);
}
