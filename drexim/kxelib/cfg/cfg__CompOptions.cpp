#include <cstring>

#include "kxelib/cfg/cfg_int.h"

int cfg__CompOptions(const void* key, const void* object) {
    return std::strcmp(static_cast<const CFG_OPTION*>(key)->option,
                       static_cast<const CFG_OPTION*>(object)->option);
}
