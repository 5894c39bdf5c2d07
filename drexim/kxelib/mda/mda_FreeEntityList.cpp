#include <cstdlib>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_FreeEntityList(MDA_ENTITY_LIST* list) {
    if (list == nullptr) return 0;
    if (list->links != nullptr) mda_FreeAppData(list->links);
    std::free(list->heads);
    std::free(list->cursors);
    std::free(list->before_tails);
    std::free(list->tails);
    std::free(list->counts);
    std::free(list);
    return 0;
}
