// The VPORT table: the entry tied to the new drawing's active viewport replaces it, the others
// are added.
#include "dxf/dnff.h"

namespace {
// Reads two doubles only, so it suits fields without a z value.
AdPoint P2(const double* v) {
    return {v[0], v[1], 0.0};
}

// Fills the record for one entry. A failed handle lookup returns at once, leaving the groups after
// it unset.
KXX_CODE FillViewPortTable(const void* entry, AdTableRec* rec) {
    const auto* e = static_cast<const dxf_view_port_table_data*>(entry);
    AdProps& p = rec->props;
    p.setPoint(10, P2(e->xyllcor));
    p.setPoint(11, P2(e->xyurcor));
    p.setPoint(12, P2(e->xycenter));
    p.setPoint(13, P2(e->xysnap));
    p.setPoint(14, P2(e->snapspace));
    p.setPoint(15, P2(e->gridspace));
    p.setPoint(16, dnfp__Point(e->viewdir));
    p.setPoint(17, dnfp__Point(e->xyztarget));
    p.setReal(40, e->height);
    p.setReal(41, e->aspect);
    p.setReal(42, e->lens_len);
    p.setReal(43, e->front_clip);
    p.setReal(44, e->back_clip);
    // Snap angle in degrees, twist already in radians: only the first is converted.
    p.setReal(50, dnff__ToRadians(e->snap_ang));
    p.setReal(51, e->twist);
    p.setPoint(110, dnfp__Point(e->ucsorg));
    p.setPoint(111, dnfp__Point(e->ucsxdir));
    p.setPoint(112, dnfp__Point(e->ucsydir));
    p.setReal(146, e->ucselevation);
    // The position in this array decides the group: element i goes to 71 + i, so view_mode lands
    // in 71 and snap_isopair in 78. Reordering the fields would write them under the wrong groups.
    const std::int32_t ints[] = {e->view_mode,   e->cir_zoom,    e->fast_zoom,  e->ucsicon,
                                 e->snap_status, e->grid_status, e->snap_style, e->snap_isopair};
    for (int i = 0; i < 8; ++i) p.setInt(71 + i, static_cast<std::int16_t>(ints[i]));
    p.setInt(281, static_cast<std::int8_t>(e->rendermode));
    p.setInt(65, static_cast<std::int8_t>(e->ucsvp));
    p.setInt(79, static_cast<std::int16_t>(e->ucsorthoviewtype));
    rec->xrefindex = e->xrefindex;
    rec->purged = static_cast<std::uint8_t>(e->purgedflag);
    AdHandle h;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(e->ucsobjhandle, &h); rc != 0) return rc;
    p.setHandle(345, h);
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(e->baseucsobjhandle, &h); rc != 0) return rc;
    p.setHandle(346, h);
    return 0;
}

// dnff__StoreEntry seeks by rec->handle, so replacing a stock entry depends on
// dnff__RegisterStockObjects having given the model's "*active" entry the stock handle beforehand.
void StoreViewPortTable(const void*, AdTableRec* rec) {
    dnff__StoreEntry(rec, adSeekVport, adReplaceVport, adAddVport);
}
}  // namespace

// Supplies the defaults, fill and store steps for viewports; the walk over the entries is left to
// dnff__FormatTable.
KXX_CODE dnff__FormatViewPortTable(MDA_PTR table) {
    return dnff__FormatTable(table, {adSetDefaultVport, FillViewPortTable, StoreViewPortTable, false});
}
