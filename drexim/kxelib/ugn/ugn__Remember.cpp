#include <cstdlib>
#include <cstring>

#include "kxelib/ugn/ugn_int.h"

char* ugn__Remember(const char* name) {
    char* copy = strdup(name);
    if (!copy) return nullptr;
    if (!ugn__TempList || !olm_AddObject(0, ugn__TempList, OLM_LAST, &copy)) {
        std::free(copy);
        return nullptr;
    }
    return copy;
}
