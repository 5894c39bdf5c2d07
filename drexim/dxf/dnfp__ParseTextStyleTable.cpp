#include <string>

#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadTextStyleTable(void* e) {
    auto* s = static_cast<dxf_text_style_table_data*>(e);
    const AdTableRec& rec = *dnfp_g.table;
    const AdProps& p = rec.props;
    if (adFileVersionLoaded(dnfp_g.dwg) >= 5) {
        if (KXX_CODE rc = dnfp__GetStyleFromHandle(&rec.handle, &s->style_index); rc != 0)
            return rc;
    } else {
        s->style_index = dnfp__CurStyle++;
    }
    s->flag = static_cast<std::int8_t>(rec.flags);
    s->height = p.real(40);
    s->width = p.real(41, 1.0);
    s->oblique_ang = dnfp__ToDegrees(p.real(50));
    s->text_flag = static_cast<std::int8_t>(p.integer(71));
    s->last_height = p.real(42);
    dxfi__CopyName(s->prim_font, sizeof s->prim_font, std::string(p.text(3)).c_str());
    dxfi__CopyName(s->big_font, sizeof s->big_font, std::string(p.text(4)).c_str());
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseTextStyleTable() {
    return dnfp__ParseTable({kTblStyle, DXF_TEXT_STYLE_TABLE_TF, DXF_TEXT_STYLE_TABLE_DATA_TF,
                             "STYLE", adStartShapefileGet, adNumShapefiles, adGetShapefile, ReadTextStyleTable});
}
