#include <algorithm>
#include <cstring>

#include "kxelib/otm/otm_int.h"

// Iterative AVL insertion: rebalance at the deepest node on the path whose balance was not 0.
void* otm_AddObject(int /*options*/, OTM_TREE* tree, const void* object) {
    if (!tree || !object) {
        mpm__SetError(0, OTM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    OTM_NODE* path[kOtmMaxDepth];
    int dirs[kOtmMaxDepth];  // -1 left, +1 right, from path[i] to path[i + 1]
    int depth = 0;
    int pivot = 0;  // index of the deepest node with a nonzero balance (or the root)
    // A key strictly between the neighbours of the place the last miss stopped at belongs there.
    const OTM_POOL* pool = tree->nodes;
    if (pool && pool->miss_depth >= 0 &&
        (!pool->miss_lower || tree->compare(object, pool->miss_lower->object) > 0) &&
        (!pool->miss_upper || tree->compare(object, pool->miss_upper->object) < 0)) {
        depth = pool->miss_depth;
        pivot = pool->miss_pivot;
        std::copy(pool->miss_path, pool->miss_path + depth, path);
        std::copy(pool->miss_dirs, pool->miss_dirs + depth, dirs);
    }
    for (OTM_NODE* node = depth > 0 ? nullptr : tree->root; node;) {
        const int c = tree->compare(object, node->object);
        if (c == 0) {
            tree->current = node;
            return node->object;
        }
        if (depth == kOtmMaxDepth) {
            mpm__SetError(0, OTM_LOGICERROR, MPM_FATAL);
            return nullptr;
        }
        if (node->balance != 0) pivot = depth;
        path[depth] = node;
        dirs[depth] = c < 0 ? -1 : 1;
        node = c < 0 ? node->left : node->right;
        ++depth;
    }

    OTM_NODE* fresh = otm__NewNode(tree);
    if (!fresh) {
        mpm__SetError(0, OTM_NOMEMORY, MPM_ERROR);
        return nullptr;
    }
    void* copy = fresh->object;
    std::memcpy(copy, object, tree->object_size);
    otm__Changed(tree);
    ++tree->count;
    tree->cursor = 0;
    tree->current = fresh;
    if (depth == 0) {
        tree->root = fresh;
        return copy;
    }
    (dirs[depth - 1] > 0 ? path[depth - 1]->right : path[depth - 1]->left) = fresh;

    // Below the pivot every balance was 0 and now leans towards the new node.
    for (int i = pivot + 1; i < depth; ++i) path[i]->balance = dirs[i];
    OTM_NODE* s = path[pivot];
    const int a = dirs[pivot];
    if (s->balance == 0) {
        s->balance = a;
        return copy;
    }
    if (s->balance == -a) {
        s->balance = 0;
        return copy;
    }
    OTM_NODE* top = otm__Rebalance(s, a);
    if (pivot == 0) {
        tree->root = top;
    } else if (OTM_NODE* parent = path[pivot - 1]; parent->right == s) {
        parent->right = top;
    } else if (parent->left == s) {
        parent->left = top;
    } else {
        mpm__SetError(0, OTM_LOGICERROR, MPM_FATAL);
        return nullptr;
    }
    return copy;
}
