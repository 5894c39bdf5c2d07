#include "kxelib/cfg/cfg_int.h"

// Elements of an UNSIZED structure array: each brace group and each empty item is one.
std::int32_t cfg__CountNumStructs(OLM_LIST* list) {
    std::int32_t n = 0;
    for (OLM_NODE* node = list != nullptr ? list->first : nullptr; node; node = node->next) {
        const std::int32_t type = cfg__Item(node)->type;
        if (type == CFG_ITEM_OPEN || type == CFG_ITEM_EMPTY) ++n;
    }
    return n;
}
