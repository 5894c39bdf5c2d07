#include "kxelib/cfg/cfg_int.h"

// Kinds ordered as signed 32-bit integers.
int cfg__CompEnts(const void* key, const void* object) {
    const auto a = static_cast<std::int32_t>(static_cast<const CFG_ENTREC*>(key)->tf);
    const auto b = static_cast<std::int32_t>(static_cast<const CFG_ENTREC*>(object)->tf);
    return a < b ? -1 : (a > b ? 1 : 0);
}
