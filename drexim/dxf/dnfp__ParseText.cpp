#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadText(void* entity) {
    auto* e = static_cast<dxf_text*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyzloc);
    e->height = p.real(40);
    if (KXX_CODE rc = dnfp__CopyText(entity, p.text(1), 2049, &e->text); rc != 0) return rc;
    e->rang = dnfp__ToDegrees(p.real(50));
    e->xscale = p.real(41, 1.0);
    e->oang = dnfp__ToDegrees(p.real(51));
    e->tflag = static_cast<std::int8_t>(p.integer(71));
    e->hjust = static_cast<std::int8_t>(p.integer(72));
    e->vjust = static_cast<std::int8_t>(p.integer(73));
    const AdPoint aln = p.point(11);
    e->xyzaln[0] = aln.x;
    e->xyzaln[1] = aln.y;
    const AdHandle style = p.handle(7);
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&style, &e->shapefileobjhandle); rc != 0) return rc;
    dnfp__StyleName(style, e->tstyle);
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseText(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_TEXT_TF, DXF_TEXT_EXT_TF, ReadText, ptr);
}
