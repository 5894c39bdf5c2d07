/*
 * Frees an unentered entity and passes the status through; null is accepted.
 */
#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr__Discard(void* entity, KXX_CODE status, const char* routine, int line) {
    if (entity != nullptr && mda_FreeEntity(0, entity) != 0)
        return gdx__CleanupError(routine, line);
    return status;
}
