#include <string>

#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadGroupObject(void* object) {
    auto* g = static_cast<dxf_group_object*>(object);
    const AdObj& k = *dnfp_g.obj;
    dxfi__CopyName(g->description, sizeof g->description, std::string(k.props.text(300)).c_str());
    g->name_flag = static_cast<std::int16_t>(k.props.integer(70));
    g->select_flag = static_cast<std::int16_t>(k.props.integer(71));
    if (KXX_CODE rc = dnfp__ReadHandleStream(dnfp_g.objhdr->reactors, dnfp_g.objhdr->numreactors,
                                             "GROUP SOFT BACK PTRS", object, &g->num_soft_back_ptr,
                                             &g->soft_back_ptr);
        rc != 0)
        return rc;
    return dnfp__ReadHandleStream(k.blob[0], k.count, "GROUP ENTITY", object, &g->num_ent,
                                  &g->group_ent);
}
}  // namespace

KXX_CODE dnfp__ParseGroupObject() {
    return dnfp__ParseObject(DXF_GROUP_OBJECT_TF, ReadGroupObject);
}
