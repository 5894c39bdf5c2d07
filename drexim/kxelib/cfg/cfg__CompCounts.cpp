#include <functional>

#include "kxelib/cfg/cfg_int.h"

// By the address of the count field's dictionary record.
int cfg__CompCounts(const void* key, const void* object) {
    const DDF_FIELD* a = static_cast<const CFG_COUNTREC*>(key)->field;
    const DDF_FIELD* b = static_cast<const CFG_COUNTREC*>(object)->field;
    if (std::less<const DDF_FIELD*>{}(a, b)) return -1;
    return a == b ? 0 : 1;
}
