// The DIMSTYLE table: every dimension variable goes back to its group; the entry tied to the new
// drawing's standard style replaces it, the others are added.
#include "dxf/dnff.h"

namespace {

using Entry = dxf_dimension_style_table_data;

// Puts an arrow block's handle in the group given by code. A valid pointer wins and the name is
// then not read; the name is looked up only when the pointer is not valid. An error from either
// step returns before the group is set.
KXX_CODE Arrow(MDA_PTR ptr, const char* name, int code, AdProps& p) {
    if (!mda_IsValidDbptr(ptr)) {
        ptr = 0;
        if (KXX_CODE rc = dxfi_FindBlockByName(name, &ptr); rc != 0) return rc;
    }
    AdHandle h;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(ptr, &h); rc != 0) return rc;
    p.setHandle(code, h);
    return 0;
}

void ResetDimensionStyleTable(AdTableRec* rec) {
    adSetDefaultDimstyle(dnff_g.dwg, rec);
}

KXX_CODE FillDimensionStyleTable(const void* entry, AdTableRec* rec) {
    const auto* e = static_cast<const Entry*>(entry);
    AdProps& p = rec->props;
    p.setText(3, e->dimpost);
    p.setText(4, e->dimapost);
    if (KXX_CODE rc = Arrow(e->dimblkobjhandle, e->dimblk, 342, p); rc != 0) return rc;
    if (KXX_CODE rc = Arrow(e->dimblk1objhandle, e->dimblk1, 343, p); rc != 0) return rc;
    if (KXX_CODE rc = Arrow(e->dimblk2objhandle, e->dimblk2, 344, p); rc != 0) return rc;
    // The table pairs each group code with a pointer to a member of the entry, so one loop serves
    // every real variable.
    for (int i = 0; i < dnfp__DimRealCount; ++i)
        p.setReal(dnfp__DimReals[i].code, e->*dnfp__DimReals[i].field);
    // The kit holds each integer variable in 8 or 16 bits.
    for (int i = 0; i < dnfp__DimIntCount; ++i)
        p.setInt(dnfp__DimInts[i].code, static_cast<std::int16_t>(e->*dnfp__DimInts[i].field));
    // These two references come by pointer alone: unlike the three arrows above, they have no name
    // to fall back on.
    AdHandle h;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(e->shapefileobjhandle, &h); rc != 0) return rc;
    p.setHandle(340, h);
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(e->dimldrblk, &h); rc != 0) return rc;
    p.setHandle(341, h);
    return 0;
}

void StoreDimensionStyleTable(const void*, AdTableRec* rec) {
    dnff__StoreEntry(rec, adSeekDimstyle, adReplaceDimstyle, adAddDimstyle);
}

}  // namespace

KXX_CODE dnff__FormatDimensionStyleTable(MDA_PTR table) {
    // A current style that is already set is kept. Otherwise the drawing's own "standard" entry
    // becomes current before the table is written; if there is none, $DIMSTYLE stays null.
    if (dnff__CurrentEntry("$DIMSTYLE").null())
        if (const AdHandle h = dnff__FindDrawingEntry(adStartDimstyleGet, adNumDimstyles,
                                                      adGetDimstyle, "standard");
            !h.null())
            dnff__SetCurrentEntry("$DIMSTYLE", h);
    const KXX_CODE rc = dnff__FormatTable(table, {ResetDimensionStyleTable, FillDimensionStyleTable, StoreDimensionStyleTable, false});
    // The current dimension text style, when none is set: that of the current dimension style.
    if (rc == 0 && dnff__CurrentEntry("$DIMTXSTY").null()) {
        // This has to follow the table, because the style is read back from the drawing. Group 340
        // is the one FillDimensionStyleTable sets from shapefileobjhandle, so a style written with
        // a text style there hands that same handle to $DIMTXSTY.
        const AdHandle current = dnff__CurrentEntry("$DIMSTYLE");
        AdTableRec style;
        if (!current.null() && adSeekDimstyle(dnff_g.dwg, &current, &style)) {
            if (const AdHandle text = style.props.handle(340); !text.null())
                dnff__SetCurrentEntry("$DIMTXSTY", text);
        } else {
            // Having no current style, or not finding it, does not fail the table: $DIMTXSTY stays
            // null and the kit's error state is cleared so that it does not linger.
            adErrorClear();
        }
    }
    return rc;
}
