/*
 * Builds a second tree with its own copies of the objects by cycling through the source, whose
 * cursor and current therefore move.
 */
#include "kxelib/otm/otm_int.h"

OTM_TREE* otm_CopyTree(int /*options*/, OTM_TREE* tree) {
    if (!tree) {
        mpm__SetError(0, OTM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    OTM_TREE* copy = otm_CreateTree(0, tree->object_size, tree->compare, tree->user);
    if (!copy) return nullptr;
    tree->cursor = 0;
    while (void* object = otm_CycleTree(OTM_DESCENDING, tree)) {
        if (!otm_AddObject(0, copy, object)) {
            // The cycle was cut short; the source's next one must start afresh.
            tree->cursor = 0;
            otm_DeleteTree(0, copy);
            return nullptr;
        }
    }
    return copy;
}
