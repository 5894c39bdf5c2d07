/*
 * Links an entity into the list of one kind, numbered from 0.
 */
#include "kxelib/mda/mda_int.h"

KXX_CODE mda_AddToEntityList(MDA_ENTITY_LIST* list, int tfi, MDA_PTR ptr) {
    if (tfi < 0 || tfi >= list->kinds) return mpm__SetError(0, MDA_INVALID_ARG, kMdaSeverity);
    return mda__LinkIn(list, tfi, ptr);
}
