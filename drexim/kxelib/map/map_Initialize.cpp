#include <cstdlib>

#include "kxelib/map/map_int.h"

namespace {
int map__CompParameter(const void* key, const void* object) {
    const std::int32_t a = static_cast<const MAP_PARAMETER*>(key)->code;
    const std::int32_t b = static_cast<const MAP_PARAMETER*>(object)->code;
    return a < b ? -1 : (a > b ? 1 : 0);
}
}  // namespace

KXX_CODE map_Initialize() {
    kxx__Register(map);
    // A start without a stop in between must not leave the old registry behind.
    if (map__Parameters != nullptr) otm_DeleteTree(0, map__Parameters);
    map__Parameters = nullptr;
    map__TraceFile = stdout;
    // Present in the library for the debugger; none of them does anything yet.
    map_DbgDumpTable(0, nullptr);
    map_DbgDumpParameters(0);
    map_DbgSetTracing(-1);
    map__Parameters = otm_CreateTree(0, sizeof(MAP_PARAMETER), map__CompParameter, nullptr);
    if (map__Parameters == nullptr) return mpm__SetError(0, MAP_TREE_ERR, kMapSeverity);
    std::free(map__Deletions.buffer);
    map__Deletions = MAP_DELETION_LIST{0, nullptr, 1};
    map__Deletions.buffer = static_cast<unsigned char*>(std::malloc(kMapDeletionBytes));
    if (map__Deletions.buffer == nullptr) return mpm__SetError(0, MAP_MALLOC_ERR, kMapSeverity);
    return 0;
}
