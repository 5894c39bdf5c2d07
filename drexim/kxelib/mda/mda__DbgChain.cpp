#include <cstring>

#include "kxelib/mda/mda_dbg_int.h"

namespace {
bool mda__DbgIntact(const MDA_MBLOCK* block) {
    return std::memcmp(block->magic, kMdaMagic, sizeof block->magic) == 0 &&
           block->size >= kMBlockHdr;
}
}  // namespace

MDA_DBGCHAIN mda__DbgChain(MDA_MBLOCK* first) {
    MDA_DBGCHAIN chain;
    for (MDA_MBLOCK* b = first; b != nullptr; b = b->next) {
        if (!mda__DbgIntact(b)) {
            chain.bad = b;
            break;
        }
        // A chain that comes back on itself is damaged too; end it where it repeats.
        for (const MDA_MBLOCK* seen : chain.blocks) {
            if (seen == b) return chain;
        }
        chain.blocks.push_back(b);
    }
    return chain;
}

bool mda__DbgSlotInChain(const MDA_DBGCHAIN& chain, void** slot) {
    const auto at = reinterpret_cast<std::uintptr_t>(slot);
    for (const MDA_MBLOCK* b : chain.blocks) {
        const auto start = reinterpret_cast<std::uintptr_t>(b) + kMBlockHdr;
        const auto end = reinterpret_cast<std::uintptr_t>(b) + b->size;
        if (at >= start && at + sizeof(void*) <= end) return true;
    }
    return false;
}

bool mda__DbgLinkCorrect(const MDA_DBGCHAIN& chain, std::size_t index) {
    MDA_MBLOCK* block = chain.blocks[index];
    MDA_MBLOCK* next = block->next;
    if (next == nullptr || !mda__DbgSlotInChain(chain, block->link)) return false;
    void* held = nullptr;
    std::memcpy(&held, block->link, sizeof held);
    return held == mda__CallerAddress(next);
}
