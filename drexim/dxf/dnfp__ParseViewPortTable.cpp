// The VPORT table, the active viewport read like any other entry; each entry's number is its
// place in the walk plus 2.
#include "dxf/dnfp.h"

namespace {

int position = 0;

void Start(AdDrawing dwg) {
    position = 0;
    adStartVportGet(dwg);
}

void Copy2(const AdPoint& p, double* to) {
    to[0] = p.x;
    to[1] = p.y;
}

KXX_CODE ReadViewPortTable(void* entry) {
    auto* e = static_cast<dxf_view_port_table_data*>(entry);
    const AdProps& p = dnfp_g.table->props;
    Copy2(p.point(10), e->xyllcor);
    Copy2(p.point(11, {1, 1, 0}), e->xyurcor);
    Copy2(p.point(12), e->xycenter);
    Copy2(p.point(13), e->xysnap);
    Copy2(p.point(14, {1, 1, 0}), e->snapspace);
    Copy2(p.point(15, {1, 1, 0}), e->gridspace);
    dnfp__CopyPoint(p.point(16, {0, 0, 1}), e->viewdir);
    dnfp__CopyPoint(p.point(17), e->xyztarget);
    e->height = p.real(40);
    e->aspect = p.real(41);
    e->lens_len = p.real(42);
    e->front_clip = p.real(43);
    e->back_clip = p.real(44);
    e->snap_ang = dnfp__ToDegrees(p.real(50));
    e->twist = p.real(51);
    dnfp__CopyPoint(p.point(110), e->ucsorg);
    dnfp__CopyPoint(p.point(111, {1, 0, 0}), e->ucsxdir);
    dnfp__CopyPoint(p.point(112, {0, 1, 0}), e->ucsydir);
    e->ucselevation = p.real(146);
    std::int32_t* ints[] = {&e->view_mode,   &e->cir_zoom,    &e->fast_zoom,  &e->ucsicon,
                            &e->snap_status, &e->grid_status, &e->snap_style, &e->snap_isopair};
    for (int i = 0; i < 8; ++i) *ints[i] = static_cast<std::int32_t>(p.integer(71 + i));
    e->rendermode = static_cast<std::int32_t>(p.integer(281));
    e->ucsvp = static_cast<std::int32_t>(p.integer(65));
    e->ucsorthoviewtype = static_cast<std::int32_t>(p.integer(79));
    e->status = 0;
    e->id = position++ + 2;
    const AdHandle ucs = p.handle(345), base = p.handle(346);
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&ucs, &e->ucsobjhandle); rc != 0) return rc;
    return dnfp__GetPtrFromObjHandle(&base, &e->baseucsobjhandle);
}

}  // namespace

KXX_CODE dnfp__ParseViewPortTable() {
    return dnfp__ParseTable({kTblVport, DXF_VIEW_PORT_TABLE_TF, DXF_VIEW_PORT_TABLE_DATA_TF, "VPORT",
                             Start, adNumVports, adGetVport, ReadViewPortTable});
}
