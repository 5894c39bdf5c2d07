#include "dxf/dnfp.h"

bool dnfp__NextEntity(AdEntityList list) {
    if (dnfp__ReadAhead) {
        dnfp__ReadAhead = 0;
        return true;
    }
    const int got = adGetEntity(list, dnfp_g.enthdr, dnfp_g.ent);
    dnfp__CheckKit();
    return got == 1;
}
