#include <algorithm>
#include <vector>

#include "dxf/dnfp.h"
#include "kit/drawing.h"

KXX_CODE dnfp__ReadEnts(AdEntityList list) {
    dnfp_g.list = list;
    adStartEntityGet(list);
    dnfp__CheckKit();
    dnfp__ReadAhead = 0;
    // A list walked once lets each kit entity's properties go as soon as its neutral entity is
    // made (the one fetched ahead is held in the kit records): the kit drawing shrinks while the
    // model grows. The headers and data streams stay, for the kit's own use.
    const bool release = list != nullptr && dnfp__ReleaseTaken;
    std::size_t released = 0;
    while (dnfp__NextEntity(list)) {
        MDA_PTR ptr = 0;
        if (KXX_CODE rc = dnfp__GetEntityData(&ptr); rc != 0) return rc;
        if (release)
            for (const std::size_t taken = std::min(list->cursor, list->items.size()); released < taken;
                 ++released)
                std::vector<AdProp>().swap(list->items[released].ent.props.items);
    }
    return 0;
}
