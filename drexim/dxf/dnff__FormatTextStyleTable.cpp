/*
 * Carries text styles into the drawing's shapefile table by way of dnff__FormatTable, the oblique
 * angle turned into radians.
 */
#include <cctype>
#include <string>

#include "dxf/dnff.h"

namespace {
KXX_CODE FillTextStyleTable(const void* entry, AdTableRec* rec) {
    const auto* s = static_cast<const dxf_text_style_table_data*>(entry);
    AdProps& p = rec->props;
    rec->flags = static_cast<std::uint8_t>(s->flag);
    p.setReal(40, s->height);
    p.setReal(41, s->width);
    p.setReal(50, dnff__ToRadians(s->oblique_ang));
    p.setInt(71, static_cast<std::int8_t>(s->text_flag));
    p.setReal(42, s->last_height);
    p.setText(3, s->prim_font);
    p.setText(4, s->big_font);
    return 0;
}
void StoreTextStyleTable(const void*, AdTableRec* rec) {
    dnff__StoreEntry(rec, adSeekShapefile, adReplaceShapefile, adAddShapefile);
}
}  // namespace

KXX_CODE dnff__FormatTextStyleTable(MDA_PTR table) {
    // $TEXTSTYLE gets the drawing's "standard" entry if it has no handle yet; if the drawing has
    // none, it stays null. This comes before the table is written, so it finds an entry the
    // drawing already had.
    if (dnff__CurrentEntry("$TEXTSTYLE").null())
        if (const AdHandle h = dnff__FindDrawingEntry(adStartShapefileGet, adNumShapefiles,
                                                      adGetShapefile, "standard");
            !h.null())
            dnff__SetCurrentEntry("$TEXTSTYLE", h);
    return dnff__FormatTable(table, {adSetDefaultShapefile, FillTextStyleTable, StoreTextStyleTable, false});
}
