// The VIEW table. The twist angle stays in radians, as the kit holds it.
#include "dxf/dnfp.h"

namespace {
// Fills one view record from the group codes of the current table record. The properties come from
// dnfp_g.table, so that must be set before the call, and entry must point to a
// dxf_view_table_data.
KXX_CODE ReadViewTable(void* entry) {
    auto* e = static_cast<dxf_view_table_data*>(entry);
    const AdProps& p = dnfp_g.table->props;
    e->height = p.real(40);
    e->width = p.real(41);
    const AdPoint c = p.point(10);
    e->xycenter[0] = c.x;
    e->xycenter[1] = c.y;
    // The direction is read with (0, 0, 1) as its fallback; the target below names none.
    dnfp__CopyPoint(p.point(11, {0, 0, 1}), e->xyzdir);
    dnfp__CopyPoint(p.point(12), e->xyztarget);
    e->lens_len = p.real(42);
    e->front_clip = p.real(43);
    e->back_clip = p.real(44);
    e->twist = p.real(50);
    e->view_mode = static_cast<std::int32_t>(p.integer(71));
    e->rendermode = static_cast<std::int32_t>(p.integer(281));
    e->isassociateducs = static_cast<std::int32_t>(p.integer(72));
    dnfp__CopyPoint(p.point(110), e->ucsorg);
    dnfp__CopyPoint(p.point(111, {1, 0, 0}), e->ucsxdir);
    dnfp__CopyPoint(p.point(112, {0, 1, 0}), e->ucsydir);
    e->elevation = p.real(146);
    e->ucsorthoviewtype = static_cast<std::int32_t>(p.integer(79));
    // Both handles are resolved last: when the first fails, its code is returned and
    // baseucsobjhandle is not looked up.
    const AdHandle ucs = p.handle(345), base = p.handle(346);
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&ucs, &e->ucsobjhandle); rc != 0) return rc;
    return dnfp__GetPtrFromObjHandle(&base, &e->baseucsobjhandle);
}
}  // namespace

// ReadViewTable casts its entry without a check, so it has to stay paired with the view type forms
// given here.
KXX_CODE dnfp__ParseViewTable() {
    return dnfp__ParseTable({kTblView, DXF_VIEW_TABLE_TF, DXF_VIEW_TABLE_DATA_TF, "VIEW",
                             adStartViewGet, adNumViews, adGetView, ReadViewTable});
}
