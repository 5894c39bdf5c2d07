#include "kxelib/mda/mda_int.h"

namespace {
// State of the parent walk in progress.
MDA_PTR mda__OldChild = 0;
MDA_PTR mda__NewChild = 0;
bool mda__ChildFound = false;
KXX_CODE mda__ModifyFailure = 0;

KXX_CODE mda__ReplaceChild(void* entity, MDA_COUNT count, int code, void* address,
                           const DDF_FIELD* /*field*/) {
    if (code != DDF_PTR || address == nullptr) return 0;
    auto* elements = static_cast<MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i) {
        if (elements[i] != mda__OldChild) continue;
        mda__ChildFound = true;
        const MDA_PTR parent = static_cast<MDA_ENTITY_HEADER*>(entity)->db_ptr;
        mda__ModifyFailure = mda_ModifyPtr(parent, mda__NewChild, &elements[i]);
        return KXX_STATUS_STOP;  // only the first reference of each parent
    }
    return 0;
}
}  // namespace

KXX_CODE mda_ModifyParents(int /*options*/, std::int32_t count, const MDA_PTR* parents,
                           MDA_PTR old_child, MDA_PTR new_child) {
    bool missing = false;
    for (std::int32_t i = 0; i < count; ++i) {
        void* entity = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, parents[i], &entity); rc != 0) return rc;
        mda__OldChild = old_child;
        mda__NewChild = new_child;
        mda__ChildFound = false;
        mda__ModifyFailure = 0;
        mda_TraverseEntity(0, entity, mda__ReplaceChild);
        const bool found = mda__ChildFound;
        const KXX_CODE failure = mda__ModifyFailure;
        if (KXX_CODE rc = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, parents[i]); rc != 0) return rc;
        // A parent still holding the old child must not pass for changed.
        if (failure != 0) return failure;
        missing = missing || !found;
    }
    if (missing) return mpm__SetError(0, MDA_CHILD_NOT_FOUND, kMdaSeverity);
    return 0;
}
