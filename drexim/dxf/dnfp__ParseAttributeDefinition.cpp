#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadAttributeDefinition(void* entity) {
    auto* e = static_cast<dxf_attribute_definition*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    if (KXX_CODE rc = dnfp__CopyText(entity, p.text(1), 514, &e->text); rc != 0) return rc;
    if (KXX_CODE rc = dnfp__CopyText(entity, p.text(3), 514, &e->prompt); rc != 0) return rc;
    if (KXX_CODE rc = dnfp__CopyText(entity, p.text(2), 514, &e->tag); rc != 0) return rc;
    // The alignment point's z keeps its default.
    return dnfp__FillAttributeFields(e);
}
}  // namespace

// An attribute definition keeps its plain kind whatever its thickness.
KXX_CODE dnfp__ParseAttributeDefinition(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_ATTRIBUTE_DEFINITION_TF, 0, ReadAttributeDefinition, ptr, true);
}
