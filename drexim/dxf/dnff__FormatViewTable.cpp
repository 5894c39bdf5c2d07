// The VIEW table: every entry is added. The twist angle is held in radians, as it is read.
#include "dxf/dnff.h"

namespace {
// Sets the view's groups on the entry's record, with the two handles last, so an error there
// leaves the plain values already in place.
KXX_CODE FillViewTable(const void* entry, AdTableRec* rec) {
    const auto* e = static_cast<const dxf_view_table_data*>(entry);
    AdProps& p = rec->props;
    p.setReal(40, e->height);
    p.setReal(41, e->width);
    // The centre has only x and y in the model; z is written as 0.
    p.setPoint(10, {e->xycenter[0], e->xycenter[1], 0.0});
    p.setPoint(11, dnfp__Point(e->xyzdir));
    p.setPoint(12, dnfp__Point(e->xyztarget));
    p.setReal(42, e->lens_len);
    p.setReal(43, e->front_clip);
    p.setReal(44, e->back_clip);
    p.setReal(50, e->twist);
    p.setInt(71, static_cast<std::int16_t>(e->view_mode));
    p.setInt(281, static_cast<std::int8_t>(e->rendermode));
    p.setInt(72, static_cast<std::int8_t>(e->isassociateducs));
    p.setPoint(110, dnfp__Point(e->ucsorg));
    p.setPoint(111, dnfp__Point(e->ucsxdir));
    p.setPoint(112, dnfp__Point(e->ucsydir));
    p.setReal(146, e->elevation);
    p.setInt(79, static_cast<std::int16_t>(e->ucsorthoviewtype));
    AdHandle h;
    // Null UCS pointers are no error: they come back as the zero handle, which is then stored.
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(e->ucsobjhandle, &h); rc != 0) return rc;
    p.setHandle(345, h);
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(e->baseucsobjhandle, &h); rc != 0) return rc;
    p.setHandle(346, h);
    return 0;
}

// Unlike the viewport table, no entry of the same handle is sought first; a kit error from the
// addition is dealt with by dnfp__CheckKit.
void StoreViewTable(const void*, AdTableRec* rec) {
    adAddView(dnff_g.dwg, rec);
    dnfp__CheckKit();
}
}  // namespace

KXX_CODE dnff__FormatViewTable(MDA_PTR table) {
    return dnff__FormatTable(table, {adSetDefaultView, FillViewTable, StoreViewTable, true});
}
