/*
 * Restores the AVL balance at s by relinking two or three nodes; the caller must store the
 * returned top in the link that held s.
 */
#include "kxelib/otm/otm_int.h"

OTM_NODE* otm__Rebalance(OTM_NODE* s, int a) {
    OTM_NODE* r = a < 0 ? s->left : s->right;
    if (r->balance != -a) {  // single rotation
        if (a < 0) {
            s->left = r->right;
            r->right = s;
        } else {
            s->right = r->left;
            r->left = s;
        }
        if (r->balance == 0) {  // only after a removal: the height stays
            s->balance = a;
            r->balance = -a;
        } else {
            s->balance = r->balance = 0;
        }
        return r;
    }
    OTM_NODE* top = a < 0 ? r->right : r->left;  // double rotation
    if (a < 0) {
        r->right = top->left;
        top->left = r;
        s->left = top->right;
        top->right = s;
    } else {
        r->left = top->right;
        top->right = r;
        s->right = top->left;
        top->left = s;
    }
    // With a = -1 and top->balance = -1, top's lower right subtree went to s, so s gets 1 and r
    // gets 0.
    s->balance = top->balance == a ? -a : 0;
    r->balance = top->balance == -a ? a : 0;
    top->balance = 0;
    return top;
}
