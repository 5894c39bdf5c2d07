/*
 * Walks one entity list of the drawing, converting each entity in turn until one fails.
 */
#include "dxf/dnfp.h"

KXX_CODE dnfp__ReadEnts(AdEntityList list) {
    dnfp_g.list = list;
    adStartEntityGet(list);
    dnfp__CheckKit();
    dnfp__ReadAhead = 0;
    while (dnfp__NextEntity(list)) {
        MDA_PTR ptr = 0;
        if (KXX_CODE rc = dnfp__GetEntityData(&ptr); rc != 0) return rc;
    }
    return 0;
}
