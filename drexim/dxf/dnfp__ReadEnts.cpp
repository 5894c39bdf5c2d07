#include "dxf/dnfp.h"

KXX_CODE dnfp__ReadEnts(AdEntityList list) {
    dnfp_g.list = list;
    adStartEntityGet(list);
    dnfp__CheckKit();
    dnfp__ReadAhead = 0;
    for (;;) {
        if (dnfp__ReadAhead) {
            dnfp__ReadAhead = 0;
        } else {
            const int got = adGetEntity(list, dnfp_g.enthdr, dnfp_g.ent);
            dnfp__CheckKit();
            if (got != 1) break;
        }
        MDA_PTR ptr = 0;
        if (KXX_CODE rc = dnfp__GetEntityData(&ptr); rc != 0) return rc;
    }
    return 0;
}
