// LINE, 3DLINE, RAY and XLINE: two points, groups 10 and 11, in the same place of their records.
#include "dxf/dnfp.h"

KXX_CODE dnfp__FillTwoPoints(void* entity) {
    auto* e = static_cast<dxf_line*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyzstr);
    dnfp__CopyPoint(p.point(11), e->xyzend);
    return 0;
}
