#include <cctype>
#include <string>

#include "dxf/dnff.h"

namespace {
KXX_CODE Fill(const void* entry, AdTableRec* rec) {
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
void Store(const void*, AdTableRec* rec) {
    AdTableRec scratch;
    if (adSeekShapefile(dnff_g.dwg, &rec->handle, &scratch)) {
        adReplaceShapefile(dnff_g.dwg, rec);
    } else {
        adErrorClear();
        adAddShapefile(dnff_g.dwg, rec);
    }
    dnfp__CheckKit();
}
}  // namespace

KXX_CODE dnff__FormatTextStyleTable(MDA_PTR table) {
    if (dnff__CurrentEntry("$TEXTSTYLE").null()) {
        AdTableRec rec;
        adStartShapefileGet(dnff_g.dwg);
        const long n = adNumShapefiles(dnff_g.dwg);
        for (long i = 0; i < n && adGetShapefile(dnff_g.dwg, &rec); ++i) {
            std::string lower = rec.name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower == "standard") {
                dnff__SetCurrentEntry("$TEXTSTYLE", rec.handle);
                break;
            }
        }
        dnfp__CheckKit();
    }
    return dnff__FormatTable(table, {adSetDefaultShapefile, Fill, Store, false});
}
