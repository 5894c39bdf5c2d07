#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

// The list without the cells the mode picks; a CCO that lost cells is cut where that leaves a
// jump, and then the whole list is chained again.
KXX_CODE gcc__CCOListRemoveSeamPole(int mode, const CCO_LIST* list, MDA_PTR surface, double tol,
                                    CCO_LIST* out, int* changed) {
    *changed = 0;
    if ((mode & 0x3f) == 0) return mpm__SetError(0, GCC_INVALID_OPTION, MPM_ERROR);
    if (list->num_ccos <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    for (std::int32_t i = 0; i < list->num_ccos; ++i) {
        CCO reduced{};
        int removed = 0;
        if (const KXX_CODE rc =
                gcc__CCORemoveSeamPole(mode, &list->ccos[i], surface, tol, &reduced, &removed))
            return rc;
        if (removed == 0) {
            if (const KXX_CODE rc = gcc__CCOListAddCCO(0, list->orig_ptr, &list->ccos[i], out))
                return rc;
            continue;
        }
        *changed = 1;
        CCO_LIST pieces{};
        KXX_CODE rc = gcc__CCOSplitAtUVBoundJump(0, reduced.orig_ptr, surface, &reduced, &pieces);
        for (std::int32_t k = 0; rc == 0 && k < pieces.num_ccos; ++k)
            rc = gcc__CCOListAddCCO(0, list->orig_ptr, &pieces.ccos[k], out);
        gcc__CCOListFree(0, &pieces);
        gcc__CCOFree(0, &reduced);
        if (rc != 0) return rc;
    }
    return *changed != 0 ? gcc__CCOListContSenseOrder(0, out, tol) : 0;
}
