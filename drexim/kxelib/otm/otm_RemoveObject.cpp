/*
 * Removes the object equal to the key; a missing key is posted and leaves the count alone.
 */
#include "kxelib/otm/otm_int.h"

KXX_CODE otm_RemoveObject(int /*options*/, OTM_TREE* tree, const void* key) {
    if (!tree || !key) return mpm__SetError(0, OTM_NULLPOINTER, MPM_ERROR);
    otm__Changed(tree);
    bool shorter = false;
    if (!otm__Remove(tree, &tree->root, key, &shorter)) {
        return mpm__SetError(0, OTM_NOTFOUND, MPM_ERROR);
    }
    --tree->count;
    // Ends any cycle, whose links may lead to the removed node.
    tree->cursor = 0;
    tree->current = nullptr;  // its node may be gone
    return 0;
}
