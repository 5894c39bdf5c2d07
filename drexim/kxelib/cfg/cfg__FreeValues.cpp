#include <cstdlib>

#include "kxelib/cfg/cfg_int.h"

void cfg__FreeValues(OLM_LIST* list) {
    if (list == nullptr) return;
    for (OLM_NODE* node = list->first; node != nullptr; node = node->next) {
        CFG_VALUE* item = cfg__Item(node);
        if (item->type == CFG_ITEM_STRING) std::free(item->value.s);
        item->type = CFG_ITEM_EMPTY;
    }
    olm_RemoveAll(0, list);
}
