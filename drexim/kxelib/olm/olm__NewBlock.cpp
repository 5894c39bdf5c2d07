/*
 * Allocates one block for a list and puts its nodes at the head of the free chain. On failure it
 * posts NOMEMORY and leaves the list as it was.
 */
#include <cstdlib>
#include <limits>

#include "kxelib/olm/olm_int.h"

bool olm__NewBlock(OLM_LIST* list) {
    const auto per_block = static_cast<std::size_t>(list->per_block);
    // Dividing keeps the test itself from overflowing; per_block must be above 0, which
    // olm_CreateList ensures.
    if (list->node_size > (std::numeric_limits<std::size_t>::max() - kOlmBlockHeader) / per_block) {
        mpm__SetError(0, OLM_NOMEMORY, MPM_ERROR);
        return false;
    }
    auto* raw = static_cast<char*>(std::malloc(kOlmBlockHeader + per_block * list->node_size));
    if (!raw) {
        mpm__SetError(0, OLM_NOMEMORY, MPM_ERROR);
        return false;
    }
    auto* block = reinterpret_cast<OLM_BLOCK*>(raw);
    // Nodes chained in address order, the last one ending the chain.
    char* nodes = raw + kOlmBlockHeader;
    // With two nodes, node 0 leads to node 1, and node 1 to whatever was free before.
    for (std::size_t i = 0; i < per_block; ++i) {
        auto* node = reinterpret_cast<OLM_NODE*>(nodes + i * list->node_size);
        node->prev = nullptr;
        node->next = i + 1 < per_block
                         ? reinterpret_cast<OLM_NODE*>(nodes + (i + 1) * list->node_size)
                         : list->free;
    }
    list->free = reinterpret_cast<OLM_NODE*>(nodes);
    block->next = list->blocks;
    list->blocks = block;
    return true;
}
