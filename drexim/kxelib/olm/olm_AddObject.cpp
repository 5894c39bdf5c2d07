/*
 * Inserts an object by copying it into a node from the free list and linking that node in at the
 * requested position. The neighbour is settled before a node is taken, so a rejected position uses
 * none up. The new node becomes current, and the returned pointer leads to its bytes inside the
 * list.
 */
#include <cstring>

#include "kxelib/olm/olm_int.h"

void* olm_AddObject(int /*options*/, OLM_LIST* list, int position, const void* object) {
    if (!list) {
        mpm__SetError(0, OLM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    // The node the new one follows; none puts it at the front.
    OLM_NODE* after = nullptr;
    if (position == OLM_LAST) {
        after = list->last;
    } else if (position == OLM_CURRENT) {
        after = list->current ? list->current->prev : nullptr;
    } else if (position > 1) {
        after = olm__Resolve(list, position - 1);
        // In an empty list an unresolved position is no error; the object simply becomes the
        // first.
        if (!after && list->count > 0) {
            mpm__SetError(0, OLM_INVALIDPOSITION, MPM_ERROR, position);
            return nullptr;
        }
    } else if (position < OLM_LAST) {
        mpm__SetError(0, OLM_INVALIDPOSITION, MPM_ERROR, position);
        return nullptr;
    }

    if (!list->free && !olm__NewBlock(list)) return nullptr;
    OLM_NODE* node = list->free;
    // The next link still belongs to the free list here and must be read before the insertion
    // overwrites it.
    list->free = node->next;
    list->current = node;
    void* bytes = olm_Object(node);
    if (object) std::memcpy(bytes, object, list->object_size);
    ++list->count;

    node->prev = after;
    node->next = after ? after->next : list->first;
    if (node->next) {
        node->next->prev = node;
    } else {
        list->last = node;
    }
    if (after) {
        after->next = node;
    } else {
        list->first = node;
    }
    return bytes;
}
