/*
 * Allocates one block of a handle-indexed side table, first growing the block directory when the
 * block number lies past its end. New directory slots are null, which marks a block as absent, and
 * high_block keeps the highest block number allocated so far.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda__ExpandAppData(MDA_APP_DATA* table, std::uint32_t block) {
    if (block >= table->slots) {
        if (block >= static_cast<std::uint32_t>(kMdaFirstLevelMax))
            return mpm__SetError(0, MDA_NO_MORE_PTR, kMdaSeverity);
        // Doubling needs a nonzero start: 8 slots asked for block 20 become 16, then 32.
        std::uint32_t slots = table->slots;
        while (slots <= block) slots *= 2;
        auto* grown = static_cast<unsigned char**>(
            std::realloc(table->blocks, slots * sizeof(unsigned char*)));
        // After a failed realloc the old directory is still valid, so table keeps it unchanged.
        if (grown == nullptr) return mpm__SetError(0, MDA_REALLOC_ERR, kMdaSeverity);
        for (std::uint32_t s = table->slots; s < slots; ++s) grown[s] = nullptr;
        table->blocks = grown;
        table->slots = slots;
    }
    auto* memory = static_cast<unsigned char*>(std::malloc(table->block_bytes));
    if (memory == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    if (table->options & MDA_APPDATA_ZERO) {
        std::memset(memory, 0, table->block_bytes);
    } else if (table->options & MDA_APPDATA_ZEROPTRS) {
        std::memset(memory, 0, std::min<std::size_t>(table->block_bytes, kMdaDirBlock * 4u));
    }
    table->blocks[block] = memory;
    if (block > table->high_block) table->high_block = block;
    return 0;
}
