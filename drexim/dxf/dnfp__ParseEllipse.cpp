#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadEllipse(void* entity) {
    auto* e = static_cast<dxf_ellipse*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->center);
    dnfp__CopyPoint(p.point(11), e->majaxis);
    e->minlen = p.real(40);
    e->strparm = p.real(41);
    e->endparm = p.real(42);
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseEllipse(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_ELLIPSE_TF, DXF_ELLIPSE_EXT_TF, ReadEllipse, ptr);
}
