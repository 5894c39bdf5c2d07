#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadUnsupportedObject(void* object) {
    auto* u = static_cast<dxf_unsupported_object*>(object);
    return dnfp__ReadHandleStream(dnfp_g.objhdr->reactors, dnfp_g.objhdr->numreactors,
                                  "UNSUPPORTED OBJECT SOFT BACK PTRS", object,
                                  &u->num_soft_back_ptr, &u->soft_back_ptr);
}
}  // namespace

KXX_CODE dnfp__ParseUnsupportedObject() {
    return dnfp__ParseObject(DXF_UNSUPPORTED_OBJECT_TF, ReadUnsupportedObject);
}
