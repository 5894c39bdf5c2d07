#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadDictionarywdfltObj(void* object) {
    auto* d = static_cast<dxf_dictionarywdflt_object*>(object);
    const AdProps& p = dnfp_g.obj->props;
    d->cloningflag = static_cast<std::int16_t>(p.integer(281));
    const AdHandle dflt = p.handle(340);
    if (dnfp__GetPtrFromObjHandle(&dflt, &d->default_obj_ptr) != 0) d->default_obj_ptr = 0;
    if (KXX_CODE rc = dnfp__ReadDictionaryItems(
            "DICTIONARYWDFLT SOFT PTRS", false, object, &d->num_soft_ptr,
            reinterpret_cast<dxf_dictionary_object_soft_ptr**>(&d->soft_ptr));
        rc != 0)
        return rc;
    return dnfp__ReadHandleStream(dnfp_g.objhdr->reactors, dnfp_g.objhdr->numreactors,
                                  "DICTIONARYWDFLT SOFT BACK PTRS", object, &d->num_soft_back_ptr,
                                  &d->soft_back_ptr);
}
}  // namespace

KXX_CODE dnfp__ParseDictionarywdfltObj() {
    return dnfp__ParseObject(DXF_DICTIONARYWDFLT_OBJECT_TF, ReadDictionarywdfltObj);
}
