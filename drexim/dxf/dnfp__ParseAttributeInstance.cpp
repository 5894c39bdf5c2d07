#include "dxf/dnfp.h"

namespace {
KXX_CODE Fill(void* entity) {
    auto* e = static_cast<dxf_attribute_instance*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->txtstr);
    e->height = p.real(40);
    if (KXX_CODE rc = dnfp__CopyText(entity, p.text(1), 2050, &e->text); rc != 0) return rc;
    if (KXX_CODE rc = dnfp__CopyText(entity, p.text(2), 514, &e->tag); rc != 0) return rc;
    e->aflag = static_cast<std::int8_t>(p.integer(70));
    e->flen = static_cast<std::int16_t>(p.integer(73));
    e->rang = dnfp__ToDegrees(p.real(50));
    e->xscale = p.real(41, 1.0);
    e->oang = dnfp__ToDegrees(p.real(51));
    e->tflag = static_cast<std::int8_t>(p.integer(71));
    e->hjust = static_cast<std::int8_t>(p.integer(72));
    e->vjust = static_cast<std::int8_t>(p.integer(74));
    const AdPoint aln = p.point(11);
    e->xyzaln[0] = aln.x;
    e->xyzaln[1] = aln.y;
    e->xyzaln[2] = 0.0;
    const AdHandle style = p.handle(7);
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&style, &e->shapefileobjhandle); rc != 0) return rc;
    dnfp__StyleName(style, e->tstyle);
    return 0;
}
}  // namespace

// An attribute keeps its plain kind whatever its thickness.
KXX_CODE dnfp__ParseAttributeInstance(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_ATTRIBUTE_INSTANCE_TF, 0, Fill, ptr, true);
}
