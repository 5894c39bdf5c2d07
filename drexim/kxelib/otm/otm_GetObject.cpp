/*
 * Searches for a key and, on a miss, keeps the path to the empty place, so that otm_AddObject can
 * insert there without searching again.
 */
#include <algorithm>

#include "kxelib/otm/otm_int.h"

void* otm_GetObject(int options, OTM_TREE* tree, const void* key) {
    if (!tree || !key) {
        mpm__SetError(0, OTM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    OTM_NODE* path[kOtmMaxDepth];
    int dirs[kOtmMaxDepth];
    int depth = 0, pivot = 0;
    // The nearest objects on either side of the key: with 20 above 10 and 30, a miss on 25 leaves
    // lower at 20 and upper at 30.
    OTM_NODE *lower = nullptr, *upper = nullptr;
    for (OTM_NODE* node = tree->root; node;) {
        const int c = tree->compare(key, node->object);
        if (c == 0) {
            tree->current = node;
            return node->object;
        }
        if (depth < kOtmMaxDepth) {
            if (node->balance != 0) pivot = depth;
            path[depth] = node;
            dirs[depth] = c < 0 ? -1 : 1;
        }
        (c < 0 ? upper : lower) = node;
        node = c < 0 ? node->left : node->right;
        ++depth;
    }
    // Depth counts on past the arrays' end, so a path that did not fit is not kept.
    if (OTM_POOL* pool = tree->nodes; pool && depth <= kOtmMaxDepth) {
        std::copy(path, path + depth, pool->miss_path);
        std::copy(dirs, dirs + depth, pool->miss_dirs);
        pool->miss_depth = depth;
        pool->miss_pivot = pivot;
        pool->miss_lower = lower;
        pool->miss_upper = upper;
    }
    if (!(options & OTM_QUIET)) mpm__SetError(0, OTM_NOTFOUND, MPM_ERROR);
    return nullptr;
}
