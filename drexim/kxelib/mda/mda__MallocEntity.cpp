/*
 * Looks up the entity type's index and allocates by it; an unknown type returns KXX_STATUS_NO_TF.
 */
#include "kxelib/mda/mda_int.h"

KXX_CODE mda__MallocEntity(int options, const DDF* ddf, MDA_TF tf, void** entity) {
    const int tfi = ddf__LookupTFI(ddf, tf, false);
    if (tfi < 0) return KXX_STATUS_NO_TF;
    return mda__MallocKind(options, ddf, tfi, entity);
}
