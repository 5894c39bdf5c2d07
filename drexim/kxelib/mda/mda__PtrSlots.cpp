#include <vector>

#include "kxelib/mda/mda_int.h"

namespace {
// The list being filled by the walk in progress. The callback calls nothing, so a collecting
// walk never meets another one.
std::vector<MDA_PTR*>* mda__SlotsOut = nullptr;
bool mda__SlotsSkipSub = false;

KXX_CODE mda__CollectSlot(void* /*entity*/, MDA_COUNT count, int code, void* address,
                          const DDF_FIELD* /*field*/) {
    if (code == MDA_WALK_SUBENT && mda__SlotsSkipSub) return KXX_STATUS_SKIP;
    if (code != DDF_PTR || address == nullptr) return 0;
    auto* elements = static_cast<MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i) mda__SlotsOut->push_back(&elements[i]);
    return 0;
}
}  // namespace

void mda__PtrSlots(void* entity, bool skip_subentities, std::vector<MDA_PTR*>& out) {
    mda__SlotsOut = &out;
    mda__SlotsSkipSub = skip_subentities;
    mda_TraverseEntity(0, entity, mda__CollectSlot);
    mda__SlotsOut = nullptr;
}
