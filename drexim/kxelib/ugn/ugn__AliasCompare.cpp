#include <cstring>

#include "kxelib/ugn/ugn_int.h"

int ugn__AliasCompare(const void* key, const void* object) {
    return std::strncmp(static_cast<const UGN_ALIAS*>(key)->name,
                        static_cast<const UGN_ALIAS*>(object)->name, kUgnAliasName);
}
