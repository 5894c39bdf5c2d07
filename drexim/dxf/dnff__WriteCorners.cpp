// TRACE, SOLID and 3DFACE: four corners, groups 10 to 13, from the same place of their records.
#include "dxf/dnff.h"

KXX_CODE dnff__WriteCorners(const void* entity) {
    const auto* e = static_cast<const dxf_trace*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->xyz1));
    p.setPoint(11, dnfp__Point(e->xyz2));
    p.setPoint(12, dnfp__Point(e->xyz3));
    p.setPoint(13, dnfp__Point(e->xyz4));
    return 0;
}
