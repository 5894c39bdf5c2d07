/*
 * Lowercases a configuration field in place and looks it up among the accepted values, which must
 * therefore be lowercase themselves. A null field passes unchanged.
 */
#include <cctype>
#include <cstring>

#include "axtx/axtx.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE axtx_ValChar(int, void* record, const char* name, int count, const char* const* values,
                      char** field) {
    if (*field == nullptr || count < 1) return 0;
    for (char* c = *field; *c != '\0'; ++c) {
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(*field, values[i]) == 0) return 0;
    }
    // The first accepted value replaces an invalid one.
    char* old = *field;
    *field = nullptr;
    // The old text is freed after the copy succeeds, so a failed copy can put it back.
    if (KXX_CODE code = mda_Strdup(0, record, values[0], field); code != 0) {
        *field = old;
        return code;
    }
    mda_Free(0, record, old);
    mpm__SetError(MPM_ISSUENOW, AXTX_INVALID_CFG_PARAM, MPM_WARNING, name, values[0]);
    // A replaced value counts as success and leaves just a warning.
    return 0;
}
