#include "dxf/dnfp.h"
#include "kit/drawing.h"

KXX_CODE dnfp__DispatchEntity(int /*options*/) {
    // A space's entities are read again only as a block of the multiple paper spaces, or when
    // both spaces name one list (a handle two block headers share): otherwise each goes once.
    const bool once = !dnfp__MultiPspaces && dnfp_g.dwg != nullptr &&
                      dnfp_g.dwg->modelSpace() != dnfp_g.dwg->paperSpace();
    for (const char* space : {"*PAPER_SPACE", "*MODEL_SPACE"}) {
        AdHandle h;
        const bool found = adFindBlockheaderByName(dnfp_g.dwg, space, &h) != 0;
        dnfp__CheckKit();
        if (!found) continue;
        AdEntityList list = adEntityList(dnfp_g.dwg, &h);
        dnfp__CheckKit();
        if (list == nullptr) continue;
        dnfp__ReleaseTaken = once ? 1 : 0;
        const KXX_CODE rc = dnfp__ReadEnts(list);
        dnfp__ReleaseTaken = 0;
        if (rc != 0) return rc;
    }
    return 0;
}
