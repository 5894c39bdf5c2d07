#include <utility>

#include "kxelib/gcc/gcc.h"

// Every CCO of the list cut at its jumps (options 0x4000 and 0x8000: parameter jumps of u or v,
// else seam and pole jumps), and the pieces chained end to end in its place.
KXX_CODE gcc__CCOListFormContCCO(int options, double tol, MDA_PTR surface, CCO_LIST* list) {
    GccCCOList all;
    for (std::int32_t i = 0; i < list->num_ccos; ++i) {
        GccCCOList pieces;
        const CCO* c = &list->ccos[i];
        const KXX_CODE split =
            (options & (0x4000 | 0x8000)) != 0
                ? gcc__CCOSplitAtUVSplitJump(options, c->orig_ptr, surface, c, &pieces.list)
                : gcc__CCOSplitAtUVBoundJump(options, c->orig_ptr, surface, c, &pieces.list);
        if (split != 0) return split;
        for (std::int32_t k = 0; k < pieces.list.num_ccos; ++k)
            if (const KXX_CODE rc =
                    gcc__CCOListAddCCO(0, list->orig_ptr, &pieces.list.ccos[k], &all.list))
                return rc;
    }
    if (const KXX_CODE rc = gcc__CCOListContSenseOrder(0, &all.list, tol)) return rc;
    // The old list goes with the holder.
    const MDA_PTR parent = list->orig_ptr;
    std::swap(*list, all.list);
    list->orig_ptr = parent;
    return 0;
}
