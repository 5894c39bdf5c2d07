#include <new>
#include <vector>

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

int mda__ComparePairs(const void* key, const void* object) {
    const MDA_PTR a = static_cast<const MDA_COPYPAIR*>(key)->old_ptr;
    const MDA_PTR b = static_cast<const MDA_COPYPAIR*>(object)->old_ptr;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// A copy whose reference slots are being filled: [next, end of its run) of the shared slot list.
struct MDA_COPYFRAME {
    void* fresh;      // the copy
    MDA_PTR entered;  // its handle when entered in the target, else 0
    MDA_PTR source;   // the child it copies, locked here (0 for the call's own source)
    int options;      // the options its children are copied with (| continue)
    std::size_t begin;
    std::size_t next;
};

// Duplicates a source into the target model, entered (kept locked, mapped) when asked, and
// opens its frame, for which the stack has room. On failure nothing of it is left but what the
// entering posted. The frame goes on as soon as the copy exists, so that memory running out on
// the way finds the copy (and the source locked for it) among those to abandon.
KXX_CODE mda__OpenCopy(int options, void* source, MDA_PTR locked_source,
                       std::vector<MDA_PTR*>& slots, std::vector<MDA_COPYFRAME>& stack) {
    void* fresh = nullptr;
    if (KXX_CODE rc = mda_DuplicateEntity2(0, mda__CopyModel, source, &fresh); rc != 0) return rc;
    const MDA_PTR source_ptr = static_cast<MDA_ENTITY_HEADER*>(source)->db_ptr;
    const std::size_t begin = slots.size();
    stack.push_back({fresh, MDA_NULL_PTR, locked_source, options, begin, begin});
    if (options & (MDA_COPY_CONTINUE | MDA_COPY_ENTER)) {
        MDA_PTR entered = MDA_NULL_PTR;
        if (KXX_CODE rc = mda_CreateEntity(MDA_CREATE_LOCKED, fresh, &entered); rc != 0) {
            stack.pop_back();
            mda_FreeEntity(0, fresh);
            return rc;
        }
        stack.back().entered = entered;
        const MDA_COPYPAIR pair{source_ptr, entered};
        if (otm_AddObject(0, mda__CopyTree, &pair) == nullptr) {
            stack.pop_back();
            mda_UnlockEntity(0, entered);
            return mpm__SetError(0, MDA_TREE_ERR, kMdaSeverity);
        }
    }
    const MDA_MODEL& from = mda__Model[mda_PtrModel(source_ptr)];
    const int tfi = static_cast<MDA_ENTITY_HEADER*>(fresh)->TFI;
    if (from.ddf != nullptr && (from.ddf->ent_info[tfi] & DDF_INFO_HASPTRS))
        if (KXX_CODE rc = mda__PtrSlots(fresh, false, slots); rc != 0) {
            // As a copy abandoned: an entered one stays in the target, unlocked.
            const MDA_COPYFRAME f = stack.back();
            stack.pop_back();
            slots.resize(begin);
            if (f.entered != MDA_NULL_PTR) {
                mda_UnlockEntity(0, f.entered);
            } else {
                mda_FreeEntity(0, f.fresh);
            }
            return rc;
        }
    return 0;
}

// Stores a child's replacement in a copy's slot, with its back pointer when the copy is entered.
KXX_CODE mda__StoreChild(const MDA_COPYFRAME& f, MDA_PTR* slot, MDA_PTR replacement) {
    if (f.entered == MDA_NULL_PTR) {
        *slot = replacement;
        return 0;
    }
    return mda_AddPtr(f.entered, replacement, slot);
}

// The walk over the children of the open copies, with the room for a child's frame reserved
// before the child is locked.
template <class Abandon, class Finish>
KXX_CODE mda__CopyWalk(std::vector<MDA_PTR*>& slots, std::vector<MDA_COPYFRAME>& stack, void** copy,
                       Abandon& abandon, Finish& finish) {
    while (stack.size() > 1 || stack.back().next < slots.size()) {
        if (stack.back().next == slots.size()) {
            // A child copy is complete: release it and its source, then hand it to its parent.
            const MDA_COPYFRAME done = stack.back();
            slots.resize(done.begin);
            stack.pop_back();
            KXX_CODE rc = mda_UnlockEntity(0, done.entered);
            const KXX_CODE released = mda_UnlockEntity(0, done.source);
            if (rc == 0) rc = released;
            MDA_COPYFRAME& parent = stack.back();
            if (rc == 0) rc = mda__StoreChild(parent, slots[parent.next - 1], done.entered);
            if (rc != 0) return abandon(rc);
            continue;
        }
        MDA_COPYFRAME& f = stack.back();
        MDA_PTR* slot = slots[f.next++];
        const MDA_PTR child = *slot;
        MDA_PTR replacement = MDA_NULL_PTR;
        int wanted = 0;
        if (child != MDA_NULL_PTR)
            wanted = mda__CopyFilter != nullptr ? mda__CopyFilter(child, &replacement) : 1;
        if (wanted) {
            MDA_COPYPAIR key{child, 0};
            const auto* hit =
                static_cast<const MDA_COPYPAIR*>(otm_GetObject(OTM_QUIET, mda__CopyTree, &key));
            if (hit == nullptr) {
                if (stack.size() == stack.capacity()) stack.reserve(2 * stack.size());
                void* child_source = nullptr;
                if (KXX_CODE rc = mda_LockEntity(0, child, &child_source); rc != 0)
                    return abandon(rc);
                const int child_options = stack.back().options | MDA_COPY_CONTINUE;
                if (KXX_CODE rc = mda__OpenCopy(child_options, child_source, child, slots, stack);
                    rc != 0) {
                    mda_UnlockEntity(0, child);
                    return abandon(rc);
                }
                continue;  // the slot is filled when the child's copy is complete
            }
            replacement = hit->new_ptr;
        }
        if (KXX_CODE rc = mda__StoreChild(stack.back(), slot, replacement); rc != 0)
            return abandon(rc);
    }
    *copy = stack.back().fresh;
    return finish(0);
}
}  // namespace

// Children are copied on a stack of our own, so a long chain of references costs heap, not call
// frames; children come out in the same order, each copied once through the map.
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

    std::vector<MDA_PTR*> slots;
    std::vector<MDA_COPYFRAME> stack;
    // Copies already entered stay in the target, unlocked; copies not entered are freed; the
    // sources locked here are unlocked.
    auto abandon = [&](KXX_CODE rc) {
        for (auto f = stack.rbegin(); f != stack.rend(); ++f) {
            if (f->entered != MDA_NULL_PTR) {
                mda_UnlockEntity(0, f->entered);
            } else {
                mda_FreeEntity(0, f->fresh);
            }
            if (f->source != MDA_NULL_PTR) mda_UnlockEntity(0, f->source);
        }
        return finish(rc);
    };

    // Memory for the walk that runs out abandons it like any other failure.
    try {
        stack.reserve(8);
    } catch (const std::bad_alloc&) {
        return finish(mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity));
    }
    try {
        if (KXX_CODE rc = mda__OpenCopy(options, source, MDA_NULL_PTR, slots, stack); rc != 0)
            return finish(rc);
        return mda__CopyWalk(slots, stack, copy, abandon, finish);
    } catch (const std::bad_alloc&) {
        return abandon(mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity));
    }
}
