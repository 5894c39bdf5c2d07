#include <cstring>

#include "kxelib/cfg/cfg_int.h"

int cfg__CompParams(const void* key, const void* object) {
    return std::strcmp(static_cast<const CFG_PARAM*>(key)->name,
                       static_cast<const CFG_PARAM*>(object)->name);
}
