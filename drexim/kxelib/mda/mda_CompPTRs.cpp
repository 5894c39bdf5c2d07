#include "kxelib/mda/mda_int.h"

int mda_CompPTRs(const void* a, const void* b) {
    const MDA_PTR x = *static_cast<const MDA_PTR*>(a);
    const MDA_PTR y = *static_cast<const MDA_PTR*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
