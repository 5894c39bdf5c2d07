#include "kxelib/mda/mda_int.h"

namespace {
// One entry of the old-to-new map of a deep copy.
struct MDA_COPYPAIR {
    MDA_PTR old_ptr;
    MDA_PTR new_ptr;
};

// State of the deep copy in progress (one at a time; nested calls continue it).
int mda__CopyModel = 0;
MDA_COPY_FILTER mda__CopyFilter = nullptr;
OTM_TREE* mda__CopyTree = nullptr;
int mda__CopyOptions = 0;
MDA_PTR mda__CopyParent = 0;
KXX_CODE mda__CopyFailure = 0;

int mda__ComparePairs(const void* key, const void* object) {
    const MDA_PTR a = static_cast<const MDA_COPYPAIR*>(key)->old_ptr;
    const MDA_PTR b = static_cast<const MDA_COPYPAIR*>(object)->old_ptr;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The copy of one child: from the map, or made now (entered in the target, unlocked again).
KXX_CODE mda__CopyChild(MDA_PTR child, MDA_PTR* replacement) {
    MDA_COPYPAIR key{child, 0};
    if (const auto* hit =
            static_cast<const MDA_COPYPAIR*>(otm_GetObject(OTM_QUIET, mda__CopyTree, &key))) {
        *replacement = hit->new_ptr;
        return 0;
    }
    void* source = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, child, &source); rc != 0) return rc;
    void* copy = nullptr;
    KXX_CODE rc = mda_CopyEntity2(mda__CopyOptions | MDA_COPY_CONTINUE, mda__CopyModel,
                                  mda__CopyFilter, source, &copy);
    if (copy != nullptr) {
        *replacement = static_cast<MDA_ENTITY_HEADER*>(copy)->db_ptr;
        const KXX_CODE unlocked = mda_UnlockEntity(0, *replacement);
        if (rc == 0) rc = unlocked;
    }
    const KXX_CODE released = mda_UnlockEntity(0, child);
    return rc != 0 ? rc : released;
}

KXX_CODE mda__CopyField(void* /*entity*/, MDA_COUNT count, int code, void* address,
                        const DDF_FIELD* /*field*/) {
    if (code != DDF_PTR || address == nullptr) return 0;
    auto* elements = static_cast<MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i) {
        const MDA_PTR child = elements[i];
        MDA_PTR replacement = 0;
        int copy = 0;
        if (child != MDA_NULL_PTR)
            copy = mda__CopyFilter != nullptr ? mda__CopyFilter(child, &replacement) : 1;
        KXX_CODE rc = 0;
        if (copy) rc = mda__CopyChild(child, &replacement);
        if (rc == 0) {
            if (mda__CopyParent != MDA_NULL_PTR) {
                rc = mda_AddPtr(mda__CopyParent, replacement, &elements[i]);
            } else {
                elements[i] = replacement;
            }
        }
        if (rc != 0) {
            mda__CopyFailure = rc;
            return KXX_STATUS_STOP;
        }
    }
    return 0;
}
}  // namespace

KXX_CODE mda_CopyEntity2(int options, int model, MDA_COPY_FILTER filter, void* source,
                         void** copy) {
    *copy = nullptr;
    const bool top = !(options & MDA_COPY_CONTINUE);
    if (top) {
        mda__CopyModel = model;
        mda__CopyFilter = filter;
        mda__CopyTree = otm_CreateTree(0, sizeof(MDA_COPYPAIR), mda__ComparePairs, nullptr);
        if (mda__CopyTree == nullptr) return mpm__SetError(0, MDA_TREE_ERR, kMdaSeverity);
    }
    // The map goes with the top-level call, whatever its outcome.
    auto finish = [&](KXX_CODE rc) {
        if (top) {
            const KXX_CODE deleted = otm_DeleteTree(0, mda__CopyTree);
            mda__CopyTree = nullptr;
            if (rc == 0 && deleted != 0) rc = mpm__SetError(0, MDA_TREE_ERR, kMdaSeverity);
        }
        return rc;
    };

    void* fresh = nullptr;
    if (KXX_CODE rc = mda_DuplicateEntity2(0, mda__CopyModel, source, &fresh); rc != 0)
        return finish(rc);
    auto* header = static_cast<MDA_ENTITY_HEADER*>(fresh);
    const MDA_PTR source_ptr = static_cast<MDA_ENTITY_HEADER*>(source)->db_ptr;
    const bool entered = (options & (MDA_COPY_CONTINUE | MDA_COPY_ENTER)) != 0;
    MDA_PTR parent = MDA_NULL_PTR;
    if (entered) {
        if (KXX_CODE rc = mda_CreateEntity(MDA_CREATE_LOCKED, fresh, &parent); rc != 0) {
            mda_FreeEntity(0, fresh);
            return finish(rc);
        }
        const MDA_COPYPAIR pair{source_ptr, parent};
        if (otm_AddObject(0, mda__CopyTree, &pair) == nullptr) {
            mda_UnlockEntity(0, parent);
            return finish(mpm__SetError(0, MDA_TREE_ERR, kMdaSeverity));
        }
    }

    mda__CopyFailure = 0;
    const MDA_MODEL& from = mda__Model[mda_PtrModel(source_ptr)];
    if (from.ddf != nullptr && (from.ddf->ent_info[header->TFI] & DDF_INFO_HASPTRS)) {
        const int saved_options = mda__CopyOptions;
        const MDA_PTR saved_parent = mda__CopyParent;
        mda__CopyOptions = options;
        mda__CopyParent = parent;
        mda_TraverseEntity(0, fresh, mda__CopyField);
        mda__CopyOptions = saved_options;
        mda__CopyParent = saved_parent;
    }
    if (KXX_CODE failure = mda__CopyFailure; failure != 0) {
        // Copies already entered stay in the target; this one is not handed out half filled.
        if (entered) {
            mda_UnlockEntity(0, parent);
        } else {
            mda_FreeEntity(0, fresh);
        }
        return finish(failure);
    }
    *copy = fresh;
    return finish(0);
}
