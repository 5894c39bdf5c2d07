#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

// A curve-bounded surface on surface whose bounds are the list's CCOs made composite edge curves,
// in list order; its flags from the options (GCC_CBS_NO_OUTER, GCC_CBS_IMPLICIT_OUTER, else the
// first bound is the outer one).
KXX_CODE gcc__CCOListToGDXCBS(int options, CCO_LIST* list, MDA_PTR surface, MDA_PTR* cbs) {
    *cbs = 0;
    if (list->num_ccos <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    std::vector<MDA_PTR> cecs(list->num_ccos, 0);
    // The composite edge curves made go again when the surface cannot be made of them.
    const auto drop = [&cecs](KXX_CODE rc) {
        for (const MDA_PTR cec : cecs) gdx_DeleteEntity(0, cec);
        return rc;
    };
    for (std::int32_t i = 0; i < list->num_ccos; ++i)
        if (const KXX_CODE rc = gcc__CCOToGDXCEC(0, &list->ccos[i], &cecs[i])) return drop(rc);
    int implicit_outer = 0, first_is_outer = 1;
    if (options & GCC_CBS_NO_OUTER)
        first_is_outer = 0;
    else if (options & GCC_CBS_IMPLICIT_OUTER)
        implicit_outer = 1, first_is_outer = 0;
    if (const KXX_CODE rc =
            gcr_CurveBoundedSurf2(0, list->orig_ptr, surface, implicit_outer, first_is_outer,
                                  list->num_ccos, cecs.data(), mda_PtrModel(surface), cbs))
        return drop(rc);
    return 0;
}
