#include <cstdlib>
#include <limits>

#include "kxelib/olm/olm_int.h"

OLM_LIST* olm_CreateList(int /*options*/, std::size_t object_size, int per_block, void* user) {
    if (object_size == 0) {
        mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, static_cast<int>(object_size));
        return nullptr;
    }
    if (per_block <= 0) {
        mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, per_block);
        return nullptr;
    }
    // A node holds its two links and the object rounded up to 8 bytes: a size with no room for
    // that cannot be laid out, whatever the memory.
    if (object_size > std::numeric_limits<std::size_t>::max() - sizeof(OLM_NODE) - 7) {
        mpm__SetError(0, OLM_NOMEMORY, MPM_ERROR);
        return nullptr;
    }
    auto* list = static_cast<OLM_LIST*>(std::calloc(1, sizeof(OLM_LIST)));
    if (!list) {
        mpm__SetError(0, OLM_NOMEMORY, MPM_ERROR);
        return nullptr;
    }
    list->object_size = object_size;
    list->per_block = per_block;
    list->node_size = (sizeof(OLM_NODE) + object_size + 7) / 8 * 8;
    list->user = user;
    if (!olm__NewBlock(list)) {
        std::free(list);
        return nullptr;
    }
    return list;
}
