#include "kxelib/mda/mda_int.h"

KXX_CODE mda_DefaultEntity(int /*options*/, void* entity) {
    return mda_TraverseEntity(MDA_WALK_ALLOCATE, entity, mda__DefaultEntity);
}
