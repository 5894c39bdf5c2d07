/*
 * Reads the entities of paper space first and of model space second, through dnfp__ReadEnts. A
 * space that is not found or has no list is skipped, while a nonzero code from dnfp__ReadEnts ends
 * the walk.
 */
#include "dxf/dnfp.h"

KXX_CODE dnfp__DispatchEntity(int /*options*/) {
    for (const char* space : {"*PAPER_SPACE", "*MODEL_SPACE"}) {
        AdHandle h;
        const bool found = adFindBlockheaderByName(dnfp_g.dwg, space, &h) != 0;
        dnfp__CheckKit();
        if (!found) continue;
        AdEntityList list = adEntityList(dnfp_g.dwg, &h);
        dnfp__CheckKit();
        if (list == nullptr) continue;
        if (KXX_CODE rc = dnfp__ReadEnts(list); rc != 0) return rc;
    }
    return 0;
}
