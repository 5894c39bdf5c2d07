// RTEXT: a remote text; its style is kept by pointer only.
#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadRtext(void* entity) {
    auto* e = static_cast<dxf_rtext*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyzloc);
    e->rotang = dnfp__ToDegrees(p.real(50));
    e->height = p.real(40);
    e->typeflag = static_cast<std::int16_t>(p.integer(70));
    if (KXX_CODE rc = dnfp__CopyText(entity, p.text(1), 1025, &e->contents); rc != 0) return rc;
    const AdHandle style = p.handle(340);
    return dnfp__GetPtrFromObjHandle(&style, &e->textstyleobjhandle);
}
}  // namespace

KXX_CODE dnfp__ParseRtext(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_RTEXT_TF, DXF_RTEXT_EXT_TF, ReadRtext, ptr);
}
