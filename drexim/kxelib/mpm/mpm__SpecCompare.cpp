#include <cstring>

#include "kxelib/mpm/mpm_int.h"

// Directive names in the byte order of their texts.
int mpm__SpecCompare(const void* a, const void* b) {
    return std::strcmp(static_cast<const MPM_SPEC*>(a)->name,
                       static_cast<const MPM_SPEC*>(b)->name);
}
