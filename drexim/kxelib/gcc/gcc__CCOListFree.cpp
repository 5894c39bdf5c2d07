/*
 * Frees each CCO's cells before the array that holds their pointers, then empties the list for
 * reuse.
 */
#include <cstdlib>

#include "kxelib/gcc/gcc.h"

KXX_CODE gcc__CCOListFree(int /*options*/, CCO_LIST* list) {
    for (std::int32_t i = 0; i < list->num_ccos; ++i)
        if (const KXX_CODE rc = gcc__CCOFree(0, &list->ccos[i])) return rc;
    if (list->num_ccos > 0) std::free(list->ccos);
    list->ccos = nullptr;
    list->num_ccos = 0;
    list->orig_ptr = 0;
    return 0;
}
