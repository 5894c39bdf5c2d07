#include <cstring>

#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda_DbgDumpMBlocks(int /*options*/, void* data) {
    if (data == nullptr) return 0;
    std::FILE* out = mda__DbgFile;
    const MDA_DBGCHAIN chain = mda__DbgChain(mda__Block(data));
    KXX_CODE result = 0;
    long total = 0;
    const std::size_t shown = chain.blocks.size() + (chain.bad != nullptr ? 1 : 0);
    for (std::size_t i = 0; i < shown; ++i) {
        const bool intact = i < chain.blocks.size();
        MDA_MBLOCK* b = intact ? chain.blocks[i] : chain.bad;
        std::fprintf(out, "Block %ld @ 0x%p,  type %d,  size %ld", static_cast<long>(i),
                     static_cast<void*>(b), static_cast<int>(b->type), static_cast<long>(b->size));
        if (!intact) {
            std::fprintf(out, "  <- Warning: Bad MBlock header");
        } else if (b->type == MDA_MBLOCK_ARRAY) {
            const MDA_ARRAY_HDR* a = mda__ArrayHdr(b);
            std::fprintf(out, ",  dims ");
            for (std::uint32_t k = 0; k < a->ndims && k < kMdaMaxDims; ++k)
                std::fprintf(out, "[%ld]", static_cast<long>(a->dims[k]));
        }
        std::fprintf(out, ":\n   next block at 0x%p\n   referenced at 0x%p",
                     static_cast<void*>(b->next), static_cast<void*>(b->link));
        // Only a slot inside the chain's blocks is read; any other is wrong by itself.
        if (intact && b->link != nullptr) {
            if (mda__DbgSlotInChain(chain, b->link)) {
                void* held = nullptr;
                std::memcpy(&held, b->link, sizeof held);
                std::fprintf(out, " (->0x%p)", held);
            }
            if (!mda__DbgLinkCorrect(chain, i)) {
                std::fprintf(out, "  <- Warning: Incorrect reference");
                result = MDA_DBG_BADMEMREF;
            }
        }
        std::fprintf(out, "\n\n");
        total += static_cast<long>(b->size);
    }
    std::fprintf(out, "Total size of MBlocks: %ld\n\n", total);
    return result;
}
