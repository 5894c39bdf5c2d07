/*
 * Carries the user coordinate systems into the drawing by way of dnff__FormatTable.
 */
#include "dxf/dnff.h"

namespace {
KXX_CODE FillUCSTable(const void* entry, AdTableRec* rec) {
    const auto* u = static_cast<const dxf_ucs_table_data*>(entry);
    AdProps& p = rec->props;
    p.setPoint(10, dnfp__Point(u->xyzorigin));
    p.setPoint(11, dnfp__Point(u->xaxisdir));
    p.setPoint(12, dnfp__Point(u->yaxisdir));
    p.setInt(79, static_cast<std::int16_t>(u->orthoviewtype));
    p.setReal(146, u->elevation);
    p.setInt(71, static_cast<std::int16_t>(u->orthographictype));
    p.setPoint(13, dnfp__Point(u->orthovieworigin));
    AdHandle base;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(u->orthoviewrefobjhandle, &base); rc != 0) return rc;
    // Code 346 is set only for a system that refers to a base one.
    if (!base.null()) p.setHandle(346, base);
    return 0;
}
void StoreUCSTable(const void*, AdTableRec* rec) {
    adAddUcs(dnff_g.dwg, rec);
    dnfp__CheckKit();
}
}  // namespace

KXX_CODE dnff__FormatUCSTable(MDA_PTR table) {
    // The last value, true, is remove_empty: this table is taken off DNFF_TABLES even without
    // entries, unlike the layer, line type and style tables.
    return dnff__FormatTable(table, {adSetDefaultUcs, FillUCSTable, StoreUCSTable, true});
}
