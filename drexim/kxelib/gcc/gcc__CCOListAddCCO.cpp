/*
 * Appends a copy of a CCO, with cells of its own, to a list that grows by one slot.
 */
#include <cstdlib>
#include <cstring>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE gcc__CCOListAddCCO(int /*options*/, MDA_PTR orig, const CCO* cco, CCO_LIST* list) {
    const std::int32_t n = list->num_ccos > 0 ? list->num_ccos : 0;
    auto* grown = static_cast<CCO*>(std::realloc(n > 0 ? list->ccos : nullptr, sizeof(CCO) * (n + 1)));
    if (grown == nullptr) return mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL);
    list->ccos = grown;
    // Only the CCO added to an empty list sets the list's parent; later calls ignore orig.
    if (n == 0) list->orig_ptr = orig;
    CCO& slot = grown[n];
    std::memset(&slot, 0, sizeof slot);
    if (const KXX_CODE rc = gcc__CCOCreate(0, cco->orig_ptr, cco->num_cells, cco->cells, &slot))
        return rc;
    // A copy keeps the source's word on whether it is a whole loop free of parameter jumps.
    slot.cco_flag = cco->cco_flag;
    // gcc__CCOCreate sets no end points when there are no cells, so they are carried over here.
    if (cco->num_cells <= 0) {
        std::memcpy(slot.start_pnt, cco->start_pnt, sizeof slot.start_pnt);
        std::memcpy(slot.end_pnt, cco->end_pnt, sizeof slot.end_pnt);
        slot.num_cells = 0;
    }
    list->num_ccos = n + 1;
    return 0;
}
