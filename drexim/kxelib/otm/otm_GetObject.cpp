#include "kxelib/otm/otm_int.h"

void* otm_GetObject(int options, OTM_TREE* tree, const void* key) {
    if (!tree || !key) {
        mpm__SetError(0, OTM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    for (OTM_NODE* node = tree->root; node;) {
        const int c = tree->compare(key, node->object);
        if (c == 0) {
            tree->current = node;
            return node->object;
        }
        node = c < 0 ? node->left : node->right;
    }
    if (!(options & OTM_QUIET)) mpm__SetError(0, OTM_NOTFOUND, MPM_ERROR);
    return nullptr;
}
