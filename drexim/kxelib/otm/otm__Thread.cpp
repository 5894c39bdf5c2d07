/*
 * An in-order walk links the nodes, carrying the last one linked as tail; *head is set only when
 * tail starts null.
 */
#include "kxelib/otm/otm_int.h"

OTM_NODE* otm__Thread(OTM_NODE* node, bool descending, OTM_NODE* tail, OTM_NODE** head) {
    if (!node) return tail;
    tail = otm__Thread(descending ? node->right : node->left, descending, tail, head);
    if (tail) {
        tail->link = node;
    } else {
        *head = node;
    }
    node->link = nullptr;
    return otm__Thread(descending ? node->left : node->right, descending, node, head);
}
