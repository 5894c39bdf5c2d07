/*
 * Copies the objects in cycle order, ascending or descending as the options say, into one
 * malloc'ed array.
 */
#include <cstdlib>
#include <cstring>

#include "kxelib/otm/otm_int.h"

// An empty tree gives none and a count of 0.
void* otm_GetArray(int options, OTM_TREE* tree, int* count) {
    if (count) *count = 0;
    if (!tree) {
        mpm__SetError(0, OTM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    // Makes the first otm_CycleTree call below thread the tree anew in the order asked for.
    tree->cursor = 0;
    if (tree->count == 0) return nullptr;
    auto* array =
        static_cast<char*>(std::malloc(static_cast<std::size_t>(tree->count) * tree->object_size));
    if (!array) {
        mpm__SetError(0, OTM_NOMEMORY, MPM_ERROR);
        return nullptr;
    }
    char* out = array;
    while (void* object = otm_CycleTree(options, tree)) {
        std::memcpy(out, object, tree->object_size);
        out += tree->object_size;
    }
    // Set only on success; the other ways out leave it at 0.
    if (count) *count = tree->count;
    return array;
}
