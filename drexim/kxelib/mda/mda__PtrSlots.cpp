#include <new>
#include <vector>

#include "kxelib/mda/mda_int.h"

namespace {
// The list being filled by the walk in progress. The callback calls nothing, so a collecting
// walk never meets another one.
std::vector<MDA_PTR*>* mda__SlotsOut = nullptr;
bool mda__SlotsSkipSub = false;
bool mda__SlotsShort = false;  // the list could not grow

KXX_CODE mda__CollectSlot(void* /*entity*/, MDA_COUNT count, int code, void* address,
                          const DDF_FIELD* /*field*/) {
    if (code == MDA_WALK_SUBENT && mda__SlotsSkipSub) return KXX_STATUS_SKIP;
    if (code != DDF_PTR || address == nullptr) return 0;
    auto* elements = static_cast<MDA_PTR*>(address);
    // The failure stops the walk here rather than unwinding through it.
    try {
        for (MDA_COUNT i = 0; i < count; ++i) mda__SlotsOut->push_back(&elements[i]);
    } catch (const std::bad_alloc&) {
        mda__SlotsShort = true;
        return KXX_STATUS_STOP;
    }
    return 0;
}
}  // namespace

KXX_CODE mda__PtrSlots(void* entity, bool skip_subentities, std::vector<MDA_PTR*>& out) {
    mda__SlotsOut = &out;
    mda__SlotsSkipSub = skip_subentities;
    mda__SlotsShort = false;
    mda_TraverseEntity(0, entity, mda__CollectSlot);
    mda__SlotsOut = nullptr;
    return mda__SlotsShort ? mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity) : 0;
}
