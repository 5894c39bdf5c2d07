#include "kxelib/mda/mda_int.h"

namespace {
KXX_CODE mda__BackPtrFailure = 0;  // first failure met inside the walk

KXX_CODE mda__AddChildren(void* entity, MDA_COUNT count, int code, void* address,
                          const DDF_FIELD* /*field*/) {
    if (code != DDF_PTR || address == nullptr) return 0;
    const MDA_PTR parent = static_cast<MDA_ENTITY_HEADER*>(entity)->db_ptr;
    const auto* children = static_cast<const MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i) {
        if (children[i] == MDA_NULL_PTR) continue;
        if (KXX_CODE rc = mda_AddPtr(parent, children[i], nullptr); rc != 0) {
            mda__BackPtrFailure = rc;
            return KXX_STATUS_STOP;
        }
    }
    return 0;
}
}  // namespace

KXX_CODE mda__SetBackPtrs(int /*options*/, MDA_PTR ptr) {
    void* entity = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, ptr, &entity); rc != 0) return rc;
    const DDF* dict = mda__Model[mda_PtrModel(ptr)].ddf;
    const auto* header = static_cast<MDA_ENTITY_HEADER*>(entity);
    mda__BackPtrFailure = 0;
    if (dict->ent_info[header->TFI] & DDF_INFO_HASPTRS)
        mda_TraverseEntity(0, entity, mda__AddChildren);
    const KXX_CODE failure = mda__BackPtrFailure;
    const KXX_CODE unlocked = mda_UnlockEntity(0, ptr);
    return failure != 0 ? failure : unlocked;
}
