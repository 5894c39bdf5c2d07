/*
 * Makes an empty tree; calloc leaves the root, cursor and node store at zero, and the first
 * addition creates the store.
 */
#include <cstdlib>

#include "kxelib/otm/otm_int.h"

// The last version given out, shared by all trees and raised before use, so the first tree gets 1.
std::uint64_t otm__LastVersion = 0;

OTM_TREE* otm_CreateTree(int /*options*/, std::size_t object_size, OTM_COMPARE compare,
                         void* user) {
    if (object_size == 0) {
        mpm__SetError(0, OTM_INVALIDSIZE, MPM_ERROR, static_cast<int>(object_size));
        return nullptr;
    }
    if (!compare) {
        mpm__SetError(0, OTM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    auto* tree = static_cast<OTM_TREE*>(std::calloc(1, sizeof(OTM_TREE)));
    if (!tree) {
        mpm__SetError(0, OTM_NOMEMORY, MPM_ERROR);
        return nullptr;
    }
    tree->object_size = object_size;
    tree->compare = compare;
    tree->user = user;
    tree->version = ++otm__LastVersion;
    return tree;
}
