/*
 * Looks a name up in the alias table before the environment. ugn_GetEnv tries the record's alias
 * first, then the name itself, and ugn__Resolve prefers a stored value at both steps. An alias is
 * followed once, so records that name each other cannot loop.
 */
#include <cstdlib>
#include <cstring>

#include "kxelib/ugn/ugn_int.h"

namespace {

const UGN_ALIAS* ugn__FindAlias(const char* name) {
    // A longer name cannot fit the key, and a shortened one might match another record.
    if (!ugn__EnvAlias || std::strlen(name) >= kUgnAliasName) return nullptr;
    UGN_ALIAS key{};
    std::strncpy(key.name, name, kUgnAliasName - 1);
    return static_cast<const UGN_ALIAS*>(otm_GetObject(OTM_QUIET, ugn__EnvAlias, &key));
}

// The record's stored value when it has one, else the environment's.
const char* ugn__Resolve(const char* name) {
    const UGN_ALIAS* record = ugn__FindAlias(name);
    if (record && record->value) return record->value;
    return std::getenv(name);
}

}  // namespace

KXX_CODE ugn_GetEnv(int /*options*/, const char* name, const char** value) {
    *value = nullptr;
    if (!name) return 0;
    const UGN_ALIAS* record = ugn__FindAlias(name);
    if (!record) {
        *value = std::getenv(name);
        return 0;
    }
    if (record->alias[0]) {
        char alias[kUgnAliasName];
        std::memcpy(alias, record->alias, kUgnAliasName);
        alias[kUgnAliasName - 1] = '\0';
        if (const char* found = ugn__Resolve(alias)) {
            *value = found;
            return 0;
        }
    }
    *value = ugn__Resolve(name);
    return 0;
}
