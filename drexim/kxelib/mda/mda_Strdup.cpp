#include <cstring>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_Strdup(int options, void* owner, const char* text, void* slot) {
    const std::size_t size = std::strlen(text) + 1;
    if (KXX_CODE rc = mda_Malloc(options, owner, size, slot); rc != 0) return rc;
    std::memcpy(*static_cast<void**>(slot), text, size);
    return 0;
}
