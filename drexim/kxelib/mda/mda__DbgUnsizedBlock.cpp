#include <cstring>

#include "kxelib/mda/mda_dbg_int.h"

const void* mda__DbgUnsizedBlock(const DDF_FIELD* field) {
    if (!(field->flags & DDF_UNSIZED) || !mda__PointerHeld(field) || mda__TraverseAddr == nullptr)
        return nullptr;
    void* stored = nullptr;
    std::memcpy(&stored, mda__TraverseAddr, sizeof stored);
    return stored;
}
