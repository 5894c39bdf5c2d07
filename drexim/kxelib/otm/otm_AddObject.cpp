#include <algorithm>
#include <cstring>

#include "kxelib/otm/otm_int.h"

namespace {
// Keys most often come in rising runs (a file's handles, among others): the empty place right of
// a new node that stays a leaf is kept as a search that missed there keeps it, so that a next key
// between the leaf and its successor goes in without a search. `cut` is where a rotation changed
// the path (the pivot), with `twice` for a double one; -1 for none. Balances are read once final.
void KeepRightOf(OTM_TREE* tree, OTM_NODE* const* path, const int* dirs, int depth, int cut,
                 bool twice, OTM_NODE* fresh) {
    OTM_POOL* pool = tree->nodes;
    if (pool == nullptr || depth + 1 > kOtmMaxDepth) return;
    OTM_NODE** to = pool->miss_path;
    int* way = pool->miss_dirs;
    int n = 0;
    const auto take = [&](int from, int end) {
        for (int i = from; i < end; ++i, ++n) {
            to[n] = path[i];
            way[n] = dirs[i];
        }
    };
    if (cut < 0) {
        take(0, depth);
    } else if (!twice) {
        // The pivot's child took its place; below it nothing moved.
        take(0, cut);
        take(cut + 1, depth);
    } else if (cut + 2 < depth) {
        // The grandchild took the pivot's place, with the pivot and the child under it; the side
        // the new leaf was on tells which of the two now leads to it.
        take(0, cut);
        const int side = dirs[cut + 2];
        to[n] = path[cut + 2];
        way[n++] = side;
        to[n] = side == dirs[cut] ? path[cut + 1] : path[cut];
        way[n++] = -side;
        take(cut + 3, depth);
    } else {
        return;  // the new node itself took the pivot's place, with children on both sides
    }
    to[n] = fresh;
    way[n] = 1;
    OTM_NODE* upper = nullptr;  // the leaf's successor: the nearest node it lies left of
    for (int i = n - 1; i >= 0; --i) {
        if (way[i] < 0) {
            upper = to[i];
            break;
        }
    }
    int pivot = 0;  // the deepest node with a nonzero balance; the leaf's is 0
    for (int i = n - 1; i > 0; --i) {
        if (to[i]->balance != 0) {
            pivot = i;
            break;
        }
    }
    pool->miss_depth = n + 1;
    pool->miss_pivot = pivot;
    pool->miss_lower = fresh;
    pool->miss_upper = upper;
}
}  // namespace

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
    if (s->balance == 0 || s->balance == -a) {
        s->balance = s->balance == 0 ? a : 0;
        KeepRightOf(tree, path, dirs, depth, -1, false, fresh);
        return copy;
    }
    const bool twice = dirs[pivot + 1] == -a;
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
    KeepRightOf(tree, path, dirs, depth, pivot, twice, fresh);
    return copy;
}
