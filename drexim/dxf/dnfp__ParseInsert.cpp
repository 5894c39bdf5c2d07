// INSERT: its fields, then the attributes that follow it, in file order; the entity after them
// stays in the kit records for the walker.
#include <algorithm>
#include <vector>

#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadInsert(void* entity) {
    auto* e = static_cast<dxf_insert*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    const AdHandle block = p.handle(2);
    adBinaryObjhandleToAscii(&block, e->name);
    dnfp__CopyPoint(p.point(10), e->xyzloc);
    e->xscale = p.real(41, 1.0);
    e->yscale = p.real(42, 1.0);
    e->zscale = p.real(43, 1.0);
    e->rang = dnfp__ToDegrees(p.real(50));
    e->ccount = static_cast<std::int16_t>(p.integer(70, 1));
    e->rcount = static_cast<std::int16_t>(p.integer(71, 1));
    e->cspace = p.real(44);
    e->rspace = p.real(45);
    e->attr_flag = static_cast<std::int16_t>(p.integer(66));
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&block, &e->block); rc != 0) return rc;
    e->num_attr = 0;
    e->att_inst = nullptr;
    if (e->attr_flag == 0) return 0;
    std::vector<MDA_PTR> attributes;
    while (adGetEntity(dnfp_g.list, dnfp_g.enthdr, dnfp_g.ent)) {
        dnfp__CheckKit();
        if (dnfp_g.enthdr->enttype != kEntAttrib) {
            dnfp__ReadAhead = 1;
            break;
        }
        MDA_PTR attribute = 0;
        if (KXX_CODE rc = dnfp__ParseAttributeInstance(&attribute); rc != 0) return rc;
        if (attribute != 0) attributes.push_back(attribute);
    }
    dnfp__CheckKit();
    if (attributes.empty()) return 0;
    if (KXX_CODE rc = mda_Malloc(0, entity, attributes.size() * sizeof(MDA_PTR), &e->att_inst); rc != 0)
        return rc;
    std::copy(attributes.begin(), attributes.end(), e->att_inst);
    e->num_attr = static_cast<MDA_COUNT>(attributes.size());
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseInsert(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_INSERT_TF, DXF_INSERT_EXT_TF, ReadInsert, ptr);
}
