// The DIMSTYLE table: every dimension variable of a style travels unchanged; arrow blocks and the
// text style are resolved into names and pointers.
#include <string>

#include "dxf/dnfp.h"

namespace {

using Entry = dxf_dimension_style_table_data;

// An arrow block: its name and pointer when the handle names a block header; empty and 0
// otherwise, without a message.
KXX_CODE Arrow(const AdHandle& h, char* name, MDA_PTR* ptr) {
    name[0] = '\0';
    *ptr = 0;
    AdTableRec block;
    if (!h.null() && adSeekBlockheader(dnfp_g.dwg, &h, &block)) {
        dxfi__CopyName(name, 256, block.name.c_str());
        if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&h, ptr); rc != 0) return rc;
    }
    adErrorClear();
    return 0;
}

KXX_CODE ReadDimensionStyleTable(void* entry) {
    auto* e = static_cast<Entry*>(entry);
    const AdProps& p = dnfp_g.table->props;
    for (int i = 0; i < dnfp__DimRealCount; ++i)
        e->*dnfp__DimReals[i].field = p.real(dnfp__DimReals[i].code);
    for (int i = 0; i < dnfp__DimIntCount; ++i)
        e->*dnfp__DimInts[i].field = static_cast<std::int32_t>(p.integer(dnfp__DimInts[i].code));
    dxfi__CopyName(e->dimpost, sizeof e->dimpost, std::string(p.text(3)).c_str());
    dxfi__CopyName(e->dimapost, sizeof e->dimapost, std::string(p.text(4)).c_str());
    if (KXX_CODE rc = Arrow(p.handle(342), e->dimblk, &e->dimblkobjhandle); rc != 0) return rc;
    if (KXX_CODE rc = Arrow(p.handle(343), e->dimblk1, &e->dimblk1objhandle); rc != 0) return rc;
    if (KXX_CODE rc = Arrow(p.handle(344), e->dimblk2, &e->dimblk2objhandle); rc != 0) return rc;
    const AdHandle leader = p.handle(341);
    e->dimldrblk = 0;
    if (!leader.null())
        if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&leader, &e->dimldrblk); rc != 0) return rc;
    const AdHandle style = p.handle(340);
    if (KXX_CODE rc = dnfp__GetStyleFromHandle(&style, &e->style_ref); rc != 0) return rc;
    return dnfp__GetPtrFromObjHandle(&style, &e->shapefileobjhandle);
}

}  // namespace

KXX_CODE dnfp__ParseDimensionStyleTable() {
    return dnfp__ParseTable({kTblDimstyle, DXF_DIMENSION_STYLE_TABLE_TF,
                             DXF_DIMENSION_STYLE_TABLE_DATA_TF, "DIMSTYLE", adStartDimstyleGet,
                             adNumDimstyles, adGetDimstyle, ReadDimensionStyleTable});
}
