#include "kxelib/mda/mda_int.h"

KXX_CODE mda_FreeEntity(int /*options*/, void* entity) {
    if (entity == nullptr) return mpm__SetError(0, MDA_NULL_MEMPTR, kMdaSeverity);
    // A block freed before (and kept as a spare) is refused, not freed twice.
    if (!mda__BlockInUse(mda__Block(entity)))
        return mpm__SetError(0, MDA_BAD_MBLOCK, kMdaSeverity, entity);
    mda__FreeChain(mda__Block(entity));
    return 0;
}
