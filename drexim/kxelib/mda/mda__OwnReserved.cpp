/*
 * Replaces a shared reserved directory block by a private malloc copy before it is written to.
 * Handles outside the model or its issued range, and blocks already private, need nothing and
 * return 0.
 */
#include <cstdlib>
#include <cstring>

#include "kxelib/mda/mda_dir_int.h"

KXX_CODE mda__OwnReserved(int model, MDA_PTR ptr) {
    if (model < 1 || model > kMdaMaxModels || mda_PtrModel(ptr) != model) return 0;
    MDA_MODEL& m = mda__Model[model];
    const std::uint32_t number = mda_PtrNumber(ptr);
    if (!m.in_use || number >= static_cast<std::uint32_t>(m.next_number)) return 0;
    // Taken by reference, so the assignment below changes the directory itself.
    MDA_DIR_ENTRY*& block = m.directory[number >> kMdaDirBlockShift];
    if (!mda__IsReservedBlock(block)) return 0;
    auto* own = static_cast<MDA_DIR_ENTRY*>(std::malloc(kMdaDirBlock * sizeof(MDA_DIR_ENTRY)));
    if (own == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    std::memcpy(own, block, kMdaDirBlock * sizeof(MDA_DIR_ENTRY));
    block = own;
    return 0;
}
