#include <cstdlib>

#include "kxelib/mda/mda_int.h"

namespace {
// Deletes the children only this entity references and drops it from the shared ones. The
// walk's own state is all it needs, so deep deletions may nest.
KXX_CODE mda__DeleteChildren(void* entity, MDA_COUNT count, int code, void* address,
                             const DDF_FIELD* /*field*/) {
    if (code == MDA_WALK_SUBENT) return KXX_STATUS_SKIP;
    if (code != DDF_PTR || address == nullptr) return 0;
    const MDA_PTR self = static_cast<MDA_ENTITY_HEADER*>(entity)->db_ptr;
    auto* children = static_cast<MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i) {
        const MDA_PTR child = children[i];
        if (child == MDA_NULL_PTR) continue;
        std::int32_t parents = 0;
        mda_GetParentCount(0, child, &parents);
        const KXX_CODE rc = parents < 2 ? mda_DeepDeleteEntity(0, child)
                                        : mda_ModifyPtr(self, MDA_NULL_PTR, &children[i]);
        if (rc != 0) return KXX_STATUS_STOP;
    }
    return 0;
}
}  // namespace

KXX_CODE mda_DeepDeleteEntity(int options, MDA_PTR ptr) {
    if (ptr == MDA_NULL_PTR) return 0;
    std::int32_t count = 0;
    MDA_PTR* parents = nullptr;
    if (KXX_CODE rc = mda_GetParents(0, ptr, &count, &parents); rc != 0) return rc;
    if (count > 1 && options != MDA_DELETE_SHARED) {
        std::free(parents);
        return 0;
    }
    if (count > 0) {
        const KXX_CODE rc = mda_ModifyParents(0, count, parents, ptr, MDA_NULL_PTR);
        std::free(parents);
        if (rc != 0) return rc;
    }
    void* entity = nullptr;
    if (mda_LockEntity(0, ptr, &entity) != 0) return 0;
    if (mda_TraverseEntity(0, entity, mda__DeleteChildren) == KXX_STATUS_STOP) {
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
        return KXX_STATUS_STOP;
    }
    return mda__FreePtr(0, ptr);
}
