#include <cstring>

#include "kxelib/cfg/cfg_int.h"

int cfg__CompSection(const void* key, const void* object) {
    return std::strcmp(static_cast<const CFG_SECTION*>(key)->name,
                       static_cast<const CFG_SECTION*>(object)->name);
}
