#include <cstdlib>

#include "kxelib/otm/otm_int.h"

namespace {

// The subtree at *link lost a level on the side `side` (-1 left, +1 right): rebalance it and
// tell whether it is itself lower now.
void otm__Shrunk(OTM_NODE** link, int side, bool* shorter) {
    OTM_NODE* p = *link;
    if (p->balance == side) {
        p->balance = 0;
        return;
    }
    if (p->balance == 0) {
        p->balance = -side;
        *shorter = false;
        return;
    }
    *link = otm__Rebalance(p, -side);
    *shorter = (*link)->balance == 0;
}

// Detaches the rightmost node of the subtree at *link and gives it.
OTM_NODE* otm__DetachMax(OTM_NODE** link, bool* shorter) {
    OTM_NODE* p = *link;
    if (p->right) {
        OTM_NODE* max = otm__DetachMax(&p->right, shorter);
        if (*shorter) otm__Shrunk(link, 1, shorter);
        return max;
    }
    *link = p->left;
    *shorter = true;
    return p;
}

}  // namespace

bool otm__Remove(OTM_TREE* tree, OTM_NODE** link, const void* key, bool* shorter) {
    OTM_NODE* p = *link;
    if (!p) return false;
    const int c = tree->compare(key, p->object);
    if (c != 0) {
        const int side = c < 0 ? -1 : 1;
        if (!otm__Remove(tree, side < 0 ? &p->left : &p->right, key, shorter)) return false;
        if (*shorter) otm__Shrunk(link, side, shorter);
        return true;
    }
    if (!p->left || !p->right) {
        *link = p->left ? p->left : p->right;
        *shorter = true;
        std::free(p->object);
        std::free(p);
        return true;
    }
    // Two children: the node keeps its place and takes over its in-order predecessor's object.
    OTM_NODE* pred = otm__DetachMax(&p->left, shorter);
    std::free(p->object);
    p->object = pred->object;
    std::free(pred);
    if (*shorter) otm__Shrunk(link, -1, shorter);
    return true;
}
