#include "kxelib/mda/mda_int.h"

KXX_CODE mda_GetArraySize(int options, const void* data, std::size_t* size) {
    if (data == nullptr) {
        *size = 0;
        return 0;
    }
    if (options & MDA_GETSIZE_PLAIN) {
        *size = mda__BlockOf(data, false)->size - kMBlockHdr;
        return 0;
    }
    MDA_MBLOCK* block = mda__BlockOf(data, true);
    *size = block->size - kMBlockHdr - mda__ArrayHdr(block)->dataoff;
    return 0;
}
