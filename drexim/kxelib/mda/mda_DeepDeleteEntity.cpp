#include <cstdlib>
#include <new>
#include <unordered_set>
#include <vector>

#include "kxelib/mda/mda_int.h"

namespace {
// An entity being deleted: locked, its reference slots [next, end) of the shared slot list still
// to be seen.
struct MDA_DDFRAME {
    MDA_PTR ptr;
    std::size_t begin;
    std::size_t next;
};

// Whether an entity is to go: at most one parent, or any number when shared entities go too;
// its parents' first references to it are cleared first.
KXX_CODE mda__DetachFromParents(int options, MDA_PTR ptr, bool* take) {
    *take = false;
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
    *take = true;
    return 0;
}
}  // namespace

// Children are followed on a stack of our own, so a long chain of references costs heap, not
// call frames. Every entity the deletion takes is remembered: a reference back to one of them
// (a cycle in a model without back pointers) is cleared, never followed, so each entity is
// locked and deleted once.
KXX_CODE mda_DeepDeleteEntity(int options, MDA_PTR ptr) {
    if (ptr == MDA_NULL_PTR) return 0;
    bool take = false;
    if (KXX_CODE rc = mda__DetachFromParents(options, ptr, &take); rc != 0 || !take) return rc;

    std::vector<MDA_PTR*> slots;
    std::vector<MDA_DDFRAME> stack;
    std::unordered_set<MDA_PTR> taken;
    // Locks an entity and opens its frame; an entity that cannot be locked is left alone (the
    // lock's failure stays posted).
    // The room it needs is taken before the lock, so that a failed allocation holds nothing;
    // an entity whose references cannot be listed is released again and the code returned.
    auto open = [&](MDA_PTR entity_ptr) -> KXX_CODE {
        if (stack.size() == stack.capacity()) stack.reserve(2 * stack.size() + 1);
        if (!taken.insert(entity_ptr).second) return 0;
        void* entity = nullptr;
        if (mda_LockEntity(0, entity_ptr, &entity) != 0) {
            taken.erase(entity_ptr);
            return 0;
        }
        const std::size_t begin = slots.size();
        if (KXX_CODE rc = mda__PtrSlots(entity, true, slots); rc != 0) {
            slots.resize(begin);
            mda_UnlockEntity(0, entity_ptr);
            return rc;
        }
        stack.push_back({entity_ptr, begin, begin});
        return 0;
    };
    // A failure below the top leaves every entity still open unlocked, as changed.
    auto abandon = [&]() {
        for (auto f = stack.rbegin(); f != stack.rend(); ++f)
            mda_UnlockEntity(MDA_UNLOCK_MODIFIED, f->ptr);
        return KXX_STATUS_STOP;
    };

    try {
        if (KXX_CODE rc = open(ptr); rc != 0) return rc;
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    }
    while (!stack.empty()) {
        MDA_DDFRAME& f = stack.back();
        if (f.next == slots.size()) {
            const MDA_PTR done = f.ptr;
            slots.resize(f.begin);
            stack.pop_back();
            // An entity that could not be freed stays, unlocked as changed like those still
            // open: it is off the stack, and nothing else would release it.
            if (const KXX_CODE rc = mda__FreePtr(0, done); rc != 0) {
                mda_UnlockEntity(MDA_UNLOCK_MODIFIED, done);
                return stack.empty() ? rc : abandon();
            }
            continue;
        }
        MDA_PTR* slot = slots[f.next++];
        const MDA_PTR child = *slot;
        if (child == MDA_NULL_PTR) continue;
        if (taken.contains(child)) {
            *slot = MDA_NULL_PTR;
            continue;
        }
        std::int32_t parents = 0;
        mda_GetParentCount(0, child, &parents);
        if (parents >= 2) {
            if (mda_ModifyPtr(f.ptr, MDA_NULL_PTR, slot) != 0) return abandon();
            continue;
        }
        if (mda__DetachFromParents(0, child, &take) != 0) return abandon();
        if (!take) continue;
        try {
            if (open(child) != 0) return abandon();
        } catch (const std::bad_alloc&) {
            mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
            return abandon();
        }
    }
    return 0;
}
