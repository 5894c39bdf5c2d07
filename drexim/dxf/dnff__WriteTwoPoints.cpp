// LINE, 3DLINE, RAY and XLINE: two points, groups 10 and 11, from the same place of their records.
#include "dxf/dnff.h"

KXX_CODE dnff__WriteTwoPoints(const void* entity) {
    const auto* e = static_cast<const dxf_line*>(entity);
    dnff_g.ent->props.setPoint(10, dnfp__Point(e->xyzstr));
    dnff_g.ent->props.setPoint(11, dnfp__Point(e->xyzend));
    return 0;
}
