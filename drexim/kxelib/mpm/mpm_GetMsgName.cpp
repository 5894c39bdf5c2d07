/*
 * Turns a message code into a name made of catalogue and message, such as MPM_OPENERROR, and keeps
 * it in the name cache. A code that fails validation gets the text for no error or for unknown,
 * which is cached too.
 */
#include <cstdio>
#include <cstring>

#include "kxelib/mpm/mpm_int.h"

const char* mpm_GetMsgName(KXX_CODE code) {
    MPM_NAME key{};
    key.code = code;
    if (mpm__NameCache) {
        if (auto* cached = static_cast<MPM_NAME*>(otm_GetObject(OTM_QUIET, mpm__NameCache, &key))) {
            return cached->name;
        }
    }
    std::int16_t module = 0;
    std::int16_t number = 0;
    if (mpm__ValidateMessage(0, code, &module, &number) == 0) {
        const KXX_MODULE& catalogue = kxx__Table[module];
        // Message numbers start at 1, the records at index 0.
        const char* name = catalogue.records[number - 1].name;
        std::snprintf(key.name, sizeof key.name, "%s_%s", catalogue.name ? catalogue.name : "",
                      name ? name : "");
    } else {
        std::snprintf(key.name, sizeof key.name, "%s",
                      mpm__OwnText(code == 0 ? MPM__NOERR : MPM__UNKNOWN));
    }
    if (mpm__NameCache) {
        if (auto* added = static_cast<MPM_NAME*>(otm_AddObject(0, mpm__NameCache, &key))) {
            // The name belongs to the tree, so it lasts until mpm_Initialize or mpm_Terminate
            // deletes that.
            return added->name;
        }
    }
    // Without the cache (before the start) the name lives until the next such call.
    static MPM_NAME uncached;
    uncached = key;
    return uncached.name;
}
