/*
 * Carries the line type table into the kit drawing by way of dnff__FormatTable. Each element of a
 * pattern becomes a run of properties starting with code 49 (length) and 74 (shape flag), so the
 * order of the add calls is what ties values to their element. $CELTYPE is first given the
 * drawing's "continuous" if it has no handle, since layers and entities fall back on it.
 */
#include <cctype>
#include <cstring>
#include <string>

#include "dxf/dnff.h"

namespace {
KXX_CODE FillLineTypeTable(const void* entry, AdTableRec* rec) {
    const auto* l = static_cast<const dxf_line_type_table_data*>(entry);
    AdProps& p = rec->props;
    rec->xrefindex = l->xrefindex;
    rec->purged = static_cast<std::uint8_t>(l->purgedflag);
    p.setText(3, l->desc[0] != '\0' ? l->desc : "Solid line");
    p.setInt(72, static_cast<unsigned char>(l->alignment));
    p.setReal(40, l->pattern_len);
    // The lengths are appended one at a time below, so any left by the reset would count as extra
    // elements.
    p.remove(49);
    // The shape list, when there is one, is used in place of dash_len; its val holds the lengths
    // then.
    if (l->num_shapes > 0) {
        p.setInt(73, l->num_shapes);
        for (MDA_COUNT i = 0; i < l->num_shapes; ++i) {
            const auto& s = l->shape[i];
            p.add(49, AdProp::Real).p.x = s.val;
            p.add(74, AdProp::Int).i = static_cast<std::int16_t>(s.shapeflag);
            // A plain dash ends here with its 49 and 74; the codes from 75 on belong to shape and
            // text elements.
            if (s.shapeflag == 0) continue;
            p.add(75, AdProp::Int).i = static_cast<std::int16_t>(s.complexshapecode);
            AdHandle style;
            if (KXX_CODE rc = dnff__GetObjhandleFromPtr(s.ref, &style); rc != 0) return rc;
            p.add(340, AdProp::Handle).i = std::int64_t(style.value());
            p.add(46, AdProp::Real).p.x = s.scale;
            p.add(50, AdProp::Real).p.x = s.rotang;
            p.add(44, AdProp::Real).p.x = s.offset[0];
            p.add(45, AdProp::Real).p.x = s.offset[1];
            // A text element's text sits at its offset in the shared text area.
            if ((s.shapeflag & 2) && s.stroffset >= 0 && s.stroffset < int(sizeof l->ltypetextstr))
                p.add(9, AdProp::Text).s = std::string(
                    l->ltypetextstr + s.stroffset,
                    strnlen(l->ltypetextstr + s.stroffset, sizeof l->ltypetextstr - s.stroffset));
        }
    } else {
        p.setInt(73, l->num_dash);
        // Two dashes of 0.5 and -0.25 give 49=0.5, 74=0, 49=-0.25, 74=0, with 73 set to 2.
        for (MDA_COUNT i = 0; i < l->num_dash; ++i) {
            p.add(49, AdProp::Real).p.x = l->dash_len[i];
            p.add(74, AdProp::Int).i = 0;
        }
    }
    return 0;
}
void StoreLineTypeTable(const void*, AdTableRec* rec) {
    dnff__StoreEntry(rec, adSeekLinetype, adReplaceLinetype, adAddLinetype);
}
}  // namespace

KXX_CODE dnff__FormatLineTypeTable(MDA_PTR table) {
    if (dnff__CurrentEntry("$CELTYPE").null())
        if (const AdHandle h = dnff__FindDrawingEntry(adStartLinetypeGet, adNumLinetypes,
                                                      adGetLinetype, "continuous");
            !h.null())
            dnff__SetCurrentEntry("$CELTYPE", h);
    return dnff__FormatTable(table, {adSetDefaultLinetype, FillLineTypeTable, StoreLineTypeTable, false});
}
