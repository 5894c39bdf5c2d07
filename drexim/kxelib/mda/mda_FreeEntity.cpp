#include <cstdlib>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_FreeEntity(int /*options*/, void* entity) {
    if (entity == nullptr) return mpm__SetError(0, MDA_NULL_MEMPTR, kMdaSeverity);
    MDA_MBLOCK* block = mda__Block(entity);
    while (block != nullptr) {
        MDA_MBLOCK* next = block->next;
        std::free(block);
        block = next;
    }
    return 0;
}
