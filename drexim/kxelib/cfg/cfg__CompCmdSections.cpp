#include <cstring>

#include "kxelib/cfg/cfg_int.h"

int cfg__CompCmdSections(const void* key, const void* object) {
    return std::strcmp(static_cast<const CFG_CMDSECTION*>(key)->name,
                       static_cast<const CFG_CMDSECTION*>(object)->name);
}
