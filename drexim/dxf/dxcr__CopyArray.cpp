#include <cstring>

#include "dxf/dxcr.h"

KXX_CODE dxcr__CopyArray(void* entity, const void* source, std::size_t bytes, void* slot) {
    std::memset(slot, 0, sizeof(void*));
    if (bytes == 0 || source == nullptr) return 0;
    // Allocated through its slot: the block chain records where its address is kept.
    if (KXX_CODE rc = mda_Malloc(0, entity, bytes, slot); rc != 0) return rc;
    std::memcpy(*static_cast<void**>(slot), source, bytes);
    return 0;
}
