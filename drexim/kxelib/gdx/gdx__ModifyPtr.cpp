/*
 * Swaps the child that a field refers to: the old link is deleted before the new one is added.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__ModifyPtr(MDA_PTR parent, MDA_PTR child, MDA_PTR* field) {
    const MDA_PTR old = *field;
    if (old == child) return 0;
    if (old != 0) {
        if (const KXX_CODE rc = mda_DeletePtr(parent, old)) return rc;
        *field = 0;
    }
    return mda_AddPtr(parent, child, field);
}
