// TRACE, SOLID and 3DFACE: four corners, groups 10 to 13, in the same place of their records.
#include "dxf/dnfp.h"

KXX_CODE dnfp__FillCorners(void* entity) {
    auto* e = static_cast<dxf_trace*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), e->xyz1);
    dnfp__CopyPoint(p.point(11), e->xyz2);
    dnfp__CopyPoint(p.point(12), e->xyz3);
    dnfp__CopyPoint(p.point(13), e->xyz4);
    return 0;
}
