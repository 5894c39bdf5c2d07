#include <cstring>

#include "kxelib/cfg/cfg_int.h"

CFG_PARAM* cfg__FindParam(OTM_TREE* params, const char* name) {
    if (params == nullptr || name == nullptr) return nullptr;
    CFG_PARAM key{};
    std::strncpy(key.name, name, kCfgNameLen - 1);
    return static_cast<CFG_PARAM*>(otm_GetObject(OTM_QUIET, params, &key));
}
