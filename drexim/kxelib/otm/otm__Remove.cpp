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
        otm__FreeNode(tree, p);
        return true;
    }
    // Two children: the in-order predecessor takes the node's place, so that every other
    // object stays where it is.
    OTM_NODE* pred = otm__DetachMax(&p->left, shorter);
    pred->left = p->left;
    pred->right = p->right;
    pred->balance = p->balance;
    *link = pred;
    otm__FreeNode(tree, p);
    if (*shorter) otm__Shrunk(link, -1, shorter);
    return true;
}
