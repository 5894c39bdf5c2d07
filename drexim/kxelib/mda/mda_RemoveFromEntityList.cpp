#include "kxelib/mda/mda_int.h"

KXX_CODE mda_RemoveFromEntityList(MDA_ENTITY_LIST* list, int tfi, MDA_PTR ptr) {
    if (!mda__ListHasMembers(list, tfi)) return 0;
    return mda__LinkOut(list, tfi, ptr);
}
