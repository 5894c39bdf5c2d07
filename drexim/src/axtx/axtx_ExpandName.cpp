/*
 * Replaces $NAME references in text by environment values and fills or rewrites text fields of
 * configuration records. axtx__ExpandField has axtx_ExpandName build the new text in malloc memory
 * and then copies it into memory tied to the record, which is why the two are released by
 * different calls.
 */
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "axtx/axtx.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE axtx_ExpandName(int, const char* text, char** out) {
    *out = nullptr;
    std::string result;
    const char* p = text;
    while (*p != '\0') {
        if (*p != '$') {
            result += *p++;
            continue;
        }
        // With DIR set to /tmp, "$DIR/a.dxf" gives the name DIR and the result "/tmp/a.dxf". A $
        // inside the value is not expanded again.
        const char* start = ++p;
        while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_') ++p;
        const std::string name(start, p);
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) {
            return mpm__SetError(MPM_ISSUENOW, AXTX_INVALID_ENVIRONMENT_VARIABLE, MPM_ERROR,
                                 name.c_str());
        }
        result += value;
    }
    *out = static_cast<char*>(std::malloc(result.size() + 1));
    if (*out == nullptr) return mpm__SetError(MPM_ISSUENOW, AXTX_MALLOC_ERR, MPM_ERROR);
    std::memcpy(*out, result.c_str(), result.size() + 1);
    return 0;
}

KXX_CODE axtx__ExpandField(void* record, char** field) {
    if (*field == nullptr) return 0;
    char* expanded = nullptr;
    if (KXX_CODE code = axtx_ExpandName(0, *field, &expanded); code != 0) return code;
    // The old text is kept until the copy has succeeded, so that a failure can put it back.
    char* old = *field;
    *field = nullptr;
    const KXX_CODE code = mda_Strdup(0, record, expanded, field);
    std::free(expanded);
    if (code != 0) {
        *field = old;
        return code;
    }
    mda_Free(0, record, old);
    return 0;
}

KXX_CODE axtx__DefaultField(void* record, char** field, const char* value) {
    if (*field != nullptr) return 0;
    return mda_Strdup(0, record, value, field);
}
