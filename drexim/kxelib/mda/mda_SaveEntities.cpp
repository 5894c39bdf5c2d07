#include <new>
#include <vector>

#include "kxelib/mda/mda_int.h"

namespace {
// Adds an entity and everything it reaches to the set. The entities still to look at wait on a
// list of our own, so a long chain of references costs heap, not call frames; one entity is
// locked at a time.
KXX_CODE mda__CollectEntity(MDA_PTR first) {
    if (otm_AddObject(0, mda__SMTree, &first) == nullptr)
        return mpm__SetError(0, MDA_TREE_ERR, kMdaSeverity);
    std::vector<MDA_PTR> pending{first};
    std::vector<MDA_PTR*> slots;
    while (!pending.empty()) {
        const MDA_PTR ptr = pending.back();
        pending.pop_back();
        void* entity = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, ptr, &entity); rc != 0) return rc;
        KXX_CODE failure = 0;
        // While the entity is locked a failed allocation is a failure like the others, so that
        // the entity is released.
        try {
            slots.clear();
            failure = mda__PtrSlots(entity, false, slots);
            for (std::size_t k = 0; failure == 0 && k < slots.size(); ++k) {
                MDA_PTR ref = *slots[k];
                if (ref == MDA_NULL_PTR || otm_GetObject(OTM_QUIET, mda__SMTree, &ref) != nullptr)
                    continue;
                if (otm_AddObject(0, mda__SMTree, &ref) == nullptr) {
                    failure = mpm__SetError(0, MDA_TREE_ERR, kMdaSeverity);
                    break;
                }
                pending.push_back(ref);
            }
        } catch (const std::bad_alloc&) {
            failure = mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
        }
        // A failed release is a clean-up failure of the save, whatever came before it.
        if (mda_UnlockEntity(0, ptr) != 0)
            return mpm__SetError(0, KXX_CLEANUP_ERR, kMdaSeverity, "mda_SaveEntities", 57);
        if (failure != 0) return failure;
    }
    return 0;
}
}  // namespace

KXX_CODE mda_SaveEntities(int options, const char* file, std::int32_t count, const MDA_PTR* ptrs) {
    if (options & MDA_SM_NOTHING) return 0;
    // The model written is the one of the first entity: without entities there is none.
    if (count < 1 || ptrs == nullptr) return mpm__SetError(0, MDA_INVALID_ARG, kMdaSeverity);
    mda__SMTree = otm_CreateTree(0, sizeof(MDA_PTR), mda_CompPTRs, nullptr);
    if (mda__SMTree == nullptr) return mpm__SetError(0, MDA_TREE_ERR, kMdaSeverity);
    KXX_CODE rc = 0;
    try {
        for (std::int32_t i = 0; i < count && rc == 0; ++i) {
            if (otm_GetObject(OTM_QUIET, mda__SMTree, &ptrs[i]) != nullptr) continue;
            rc = mda__CollectEntity(ptrs[i]);
        }
    } catch (const std::bad_alloc&) {
        rc = mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    }
    if (rc == 0) {
        const int model = mda_PtrModel(ptrs[0]);
        rc = mda_SaveModel(options, file, 1, &model);
    }
    otm_DeleteTree(0, mda__SMTree);
    mda__SMTree = nullptr;
    return rc;
}
