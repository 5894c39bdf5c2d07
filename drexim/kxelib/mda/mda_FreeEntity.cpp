#include "kxelib/mda/mda_int.h"

KXX_CODE mda_FreeEntity(int /*options*/, void* entity) {
    if (entity == nullptr) return mpm__SetError(0, MDA_NULL_MEMPTR, kMdaSeverity);
    mda__FreeChain(mda__Block(entity));
    return 0;
}
