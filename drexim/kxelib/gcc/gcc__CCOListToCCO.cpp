#include "kxelib/gcc/gcc.h"

// All the list's CCOs one after another in one CCO (handed in empty).
KXX_CODE gcc__CCOListToCCO(int /*options*/, const CCO_LIST* list, CCO* cco) {
    cco->num_cells = 0;
    for (std::int32_t i = 0; i < list->num_ccos; ++i)
        if (const KXX_CODE rc = gcc__CCOsCat(1, &list->ccos[i], cco)) return rc;
    return 0;
}
