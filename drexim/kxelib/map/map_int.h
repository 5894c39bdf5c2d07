#pragma once
// Module data of the mapping parameter registry.
#include <cstddef>

#include "kxelib/map/map.h"
#include "kxelib/mpm/mpm.h"

inline constexpr KXX_CODE kMapSeverity = MPM_ERROR;

// Deletion list: prepared at the start, freed at the stop; nothing fills it.
inline constexpr std::size_t kMapDeletionBytes = 1024;
struct MAP_DELETION_LIST {
    std::int32_t count;
    unsigned char* buffer;
    std::int32_t blocks;
};
extern MAP_DELETION_LIST map__Deletions;

// Text of a boolean, as the debugging form ("true") or the mapping file ("TRUE") spells it.
inline const char* map__BoolText(std::int32_t value, bool upper) {
    if (upper) return value != 0 ? "TRUE" : "FALSE";
    return value != 0 ? "true" : "false";
}
