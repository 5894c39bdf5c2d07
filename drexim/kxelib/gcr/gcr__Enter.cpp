#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr__Enter(int create_options, void* entity, MDA_PTR orig, const char* routine,
                    MDA_PTR* out) {
    KXX_CODE rc = 0;
    if (orig != 0) rc = mda_SetOrigDbptr(0, entity, orig);
    if (rc == 0) rc = mda_CreateEntity(create_options, entity, out);
    if (rc != 0) {
        *out = 0;
        return gcr__Discard(entity, rc, routine, __LINE__);
    }
    return 0;
}
