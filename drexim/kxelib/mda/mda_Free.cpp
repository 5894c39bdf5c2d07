#include <cstdlib>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_Free(int options, void* owner, void* data) {
    if (data == nullptr) return 0;
    MDA_MBLOCK* block = mda__BlockOf(data, (options & MDA_FREE_ARRAY) != 0);
    if (owner != nullptr) {
        MDA_MBLOCK* prev = mda__Block(owner);
        while (prev != nullptr && prev->next != block) prev = prev->next;
        if (prev == nullptr) return 0;  // not in this owner's chain
        prev->next = block->next;
        prev->link = block->link;
    }
    if (!(options & MDA_FREE_UNLINK)) std::free(block);
    return 0;
}
