#include "kxelib/gcc/gcc.h"

// Every CCO of the list cut at its jumps (options 0x4000 and 0x8000: parameter jumps of u or v,
// else seam and pole jumps), and the pieces chained end to end in its place.
KXX_CODE gcc__CCOListFormContCCO(int options, double tol, MDA_PTR surface, CCO_LIST* list) {
    CCO_LIST all{};
    KXX_CODE rc = 0;
    for (std::int32_t i = 0; rc == 0 && i < list->num_ccos; ++i) {
        CCO_LIST pieces{};
        const CCO* c = &list->ccos[i];
        rc = (options & (0x4000 | 0x8000)) != 0
                 ? gcc__CCOSplitAtUVSplitJump(options, c->orig_ptr, surface, c, &pieces)
                 : gcc__CCOSplitAtUVBoundJump(options, c->orig_ptr, surface, c, &pieces);
        for (std::int32_t k = 0; rc == 0 && k < pieces.num_ccos; ++k)
            rc = gcc__CCOListAddCCO(0, list->orig_ptr, &pieces.ccos[k], &all);
        gcc__CCOListFree(0, &pieces);
    }
    if (rc == 0) rc = gcc__CCOListContSenseOrder(0, &all, tol);
    if (rc != 0) {
        gcc__CCOListFree(0, &all);
        return rc;
    }
    const MDA_PTR parent = list->orig_ptr;
    gcc__CCOListFree(0, list);
    *list = all;
    list->orig_ptr = parent;
    return 0;
}
