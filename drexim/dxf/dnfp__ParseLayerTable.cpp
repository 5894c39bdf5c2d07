#include <string>

#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadLayerTable(void* e) {
    auto* l = static_cast<dxf_layer_table_data*>(e);
    const AdProps& p = dnfp_g.table->props;
    l->color_num = static_cast<std::int16_t>(p.integer(62, 7));
    const AdHandle lt = p.handle(6);
    // A layer that names no line type (one the file uses without a LAYER table) is continuous.
    AdTableRec rec;
    if (lt.null()) {
        dxfi__CopyName(l->line_type, sizeof l->line_type, "CONTINUOUS");
    } else if (adSeekLinetype(dnfp_g.dwg, &lt, &rec)) {
        dxfi__CopyName(l->line_type, sizeof l->line_type, rec.name.c_str());
    }
    dnfp__CheckKit();
    l->plotflag = static_cast<std::int16_t>(p.integer(290, 1));
    l->lineweight = static_cast<std::int16_t>(p.integer(370, -3));
    return dnfp__GetPtrFromObjHandle(&lt, &l->linetypeobjhandle);
}
}  // namespace

KXX_CODE dnfp__ParseLayerTable() {
    return dnfp__ParseTable({kTblLayer, DXF_LAYER_TABLE_TF, DXF_LAYER_TABLE_DATA_TF, "LAYER",
                             adStartLayerGet, adNumLayers, adGetLayer, ReadLayerTable});
}
