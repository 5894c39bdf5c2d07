#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadMainDictionaryObject(void* object) {
    auto* d = static_cast<dxf_main_dictionary_object*>(object);
    const AdProps& p = dnfp_g.obj->props;
    d->hardownerflag = static_cast<std::int16_t>(p.integer(280));
    d->cloningflag = static_cast<std::int16_t>(p.integer(281));
    return dnfp__ReadDictionaryItems(
        "MAIN DICTIONARY", true, object, &d->num_soft_ptr,
        reinterpret_cast<dxf_dictionary_object_soft_ptr**>(&d->soft_ptr));
}
}  // namespace

KXX_CODE dnfp__ParseMainDictionaryObject() {
    return dnfp__ParseObject(DXF_MAIN_DICTIONARY_OBJECT_TF, ReadMainDictionaryObject);
}
