#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadAttributeInstance(void* entity) {
    auto* e = static_cast<dxf_attribute_instance*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    if (KXX_CODE rc = dnfp__CopyText(entity, p.text(1), 2050, &e->text); rc != 0) return rc;
    if (KXX_CODE rc = dnfp__CopyText(entity, p.text(2), 514, &e->tag); rc != 0) return rc;
    e->xyzaln[2] = 0.0;
    return dnfp__FillAttributeFields(e);
}
}  // namespace

// An attribute keeps its plain kind whatever its thickness.
KXX_CODE dnfp__ParseAttributeInstance(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_ATTRIBUTE_INSTANCE_TF, 0, ReadAttributeInstance, ptr, true);
}
