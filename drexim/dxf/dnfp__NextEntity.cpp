#include <vector>

#include "dxf/dnfp.h"
#include "kit/drawing.h"

namespace {

// The next entity as adGetEntity gives it, its properties moved out of a list walked once
// rather than copied; what the kit records held goes. A packed entity is unpacked for it alone.
int Take(AdEntityList l, AdEntHdr* hdr, AdEnt* ent) {
    if (!l || l->cursor >= l->items.size()) return adGetEntity(l, hdr, ent);
    kit::EntItem& it = l->items[l->cursor++];
    *hdr = it.hdr;
    ent->props.items.swap(it.ent.props.items);
    std::vector<AdProp>().swap(it.ent.props.items);
    ent->kitflags = it.ent.kitflags;
    ent->count = it.ent.count;
    ent->blob = it.ent.blob;
    return 1;
}

}  // namespace

bool dnfp__NextEntity(AdEntityList list) {
    if (dnfp__ReadAhead) {
        dnfp__ReadAhead = 0;
        return true;
    }
    const int got = dnfp__ReleaseTaken ? Take(list, dnfp_g.enthdr, dnfp_g.ent)
                                       : adGetEntity(list, dnfp_g.enthdr, dnfp_g.ent);
    dnfp__CheckKit();
    return got == 1;
}
