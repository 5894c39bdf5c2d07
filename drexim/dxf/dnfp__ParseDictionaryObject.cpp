#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadDictionaryObject(void* object) {
    auto* d = static_cast<dxf_dictionary_object*>(object);
    const AdProps& p = dnfp_g.obj->props;
    d->hardownerflag = static_cast<std::int16_t>(p.integer(280));
    d->cloningflag = static_cast<std::int16_t>(p.integer(281));
    if (KXX_CODE rc = dnfp__ReadDictionaryItems("DICTIONARY SOFT PTRS", false, object,
                                                &d->num_soft_ptr, &d->soft_ptr);
        rc != 0)
        return rc;
    return dnfp__ReadHandleStream(dnfp_g.objhdr->reactors, dnfp_g.objhdr->numreactors,
                                  "DICTIONARY SOFT BACK PTRS", object, &d->num_soft_back_ptr,
                                  &d->soft_back_ptr);
}
}  // namespace

KXX_CODE dnfp__ParseDictionaryObject() {
    return dnfp__ParseObject(DXF_DICTIONARY_OBJECT_TF, ReadDictionaryObject);
}
