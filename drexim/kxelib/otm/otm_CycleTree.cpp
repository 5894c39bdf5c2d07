/*
 * Walks the tree in order, one object a call, with null at the end.
 */
#include "kxelib/otm/otm_int.h"

void* otm_CycleTree(int options, OTM_TREE* tree) {
    if (!tree) return nullptr;
    if (++tree->cursor > tree->count) {
        tree->cursor = 0;  // end of the cycle
        return nullptr;
    }
    if (tree->cursor == 1) {
        OTM_NODE* head = nullptr;
        // Links all nodes in the order wanted; later steps just follow the links, so
        // OTM_DESCENDING counts only on the first step.
        otm__Thread(tree->root, (options & OTM_DESCENDING) != 0, nullptr, &head);
        tree->current = head;
    } else {
        tree->current = tree->current ? tree->current->link : nullptr;
    }
    if (!tree->current || !tree->current->object) {
        tree->cursor = 0;
        mpm__SetError(0, OTM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    return tree->current->object;
}
