#include "kxelib/mda/mda_int.h"

namespace {
KXX_CODE mda__CollectFailure = 0;  // first failure met by the collector

KXX_CODE mda__CollectReferences(void* entity, MDA_COUNT count, int code, void* address,
                                const DDF_FIELD* field);

// Adds one entity to the set and collects what it references, depth first.
KXX_CODE mda__CollectEntity(MDA_PTR ptr) {
    if (otm_AddObject(0, mda__SMTree, &ptr) == nullptr)
        return mpm__SetError(0, MDA_TREE_ERR, kMdaSeverity);
    void* entity = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, ptr, &entity); rc != 0) return rc;
    mda__CollectFailure = 0;
    mda_TraverseEntity(0, entity, mda__CollectReferences);
    const KXX_CODE failure = mda__CollectFailure;
    const KXX_CODE unlocked = mda_UnlockEntity(0, ptr);
    return failure != 0 ? failure : unlocked;
}

KXX_CODE mda__CollectReferences(void* /*entity*/, MDA_COUNT count, int code, void* address,
                                const DDF_FIELD* /*field*/) {
    if (code != DDF_PTR || address == nullptr) return 0;
    const auto* refs = static_cast<const MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i) {
        MDA_PTR ref = refs[i];
        if (ref == MDA_NULL_PTR || otm_GetObject(OTM_QUIET, mda__SMTree, &ref) != nullptr) continue;
        if (KXX_CODE rc = mda__CollectEntity(ref); rc != 0) {
            mda__CollectFailure = rc;
            return KXX_STATUS_STOP;
        }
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
    for (std::int32_t i = 0; i < count && rc == 0; ++i) {
        if (otm_GetObject(OTM_QUIET, mda__SMTree, &ptrs[i]) != nullptr) continue;
        rc = mda__CollectEntity(ptrs[i]);
    }
    if (rc == 0) {
        const int model = mda_PtrModel(ptrs[0]);
        rc = mda_SaveModel(options, file, 1, &model);
    }
    otm_DeleteTree(0, mda__SMTree);
    mda__SMTree = nullptr;
    return rc;
}
