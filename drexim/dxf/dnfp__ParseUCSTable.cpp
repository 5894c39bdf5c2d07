#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadUCSTable(void* e) {
    auto* u = static_cast<dxf_ucs_table_data*>(e);
    const AdProps& p = dnfp_g.table->props;
    dnfp__CopyPoint(p.point(10), u->xyzorigin);
    dnfp__CopyPoint(p.point(11), u->xaxisdir);
    dnfp__CopyPoint(p.point(12), u->yaxisdir);
    u->orthoviewtype = static_cast<std::int16_t>(p.integer(79));
    u->orthographictype = static_cast<std::int16_t>(p.integer(71));
    u->elevation = p.real(146);
    dnfp__CopyPoint(p.point(13), u->orthovieworigin);
    const AdHandle base = p.handle(346);
    return dnfp__GetPtrFromObjHandle(&base, &u->orthoviewrefobjhandle);
}
}  // namespace

KXX_CODE dnfp__ParseUCSTable() {
    return dnfp__ParseTable({kTblUcs, DXF_UCS_TABLE_TF, DXF_UCS_TABLE_DATA_TF, "UCS",
                             adStartUcsGet, adNumUcs, adGetUcs, ReadUCSTable});
}
