// LTYPE entries; the kit keeps the dash elements in the entry's properties, in file order.
#include <string>
#include <vector>

#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadLineTypeTable(void* e) {
    auto* l = static_cast<dxf_line_type_table_data*>(e);
    const AdProps& p = dnfp_g.table->props;
    dxfi__CopyName(l->desc, sizeof l->desc, std::string(p.text(3)).c_str());
    l->alignment = static_cast<char>(p.integer(72, 65));
    l->pattern_len = p.real(40);
    std::vector<dxf_line_type_table_data_shape> shapes;
    std::string area;
    for (const AdProp& q : p.items) {
        if (q.code == 49) {
            shapes.push_back({});
            shapes.back().val = q.p.x;
            shapes.back().scale = 1.0;
            continue;
        }
        if (shapes.empty()) continue;
        auto& s = shapes.back();
        switch (q.code) {
            case 74:
                s.shapeflag = static_cast<std::int16_t>(q.i);
                break;
            case 75:
                s.complexshapecode = static_cast<std::int16_t>(q.i);
                break;
            case 340: {
                const AdHandle h = AdHandle::of(std::uint64_t(q.i));
                if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&h, &s.ref); rc != 0) return rc;
                break;
            }
            case 46:
                s.scale = q.p.x;
                break;
            case 50:
                s.rotang = q.p.x;
                break;
            case 44:
                s.offset[0] = q.p.x;
                break;
            case 45:
                s.offset[1] = q.p.x;
                break;
            case 9:
                // Each text ends with its NUL in the shared text area.
                if (area.size() + q.s.size() + 1 <= sizeof l->ltypetextstr) {
                    s.stroffset = static_cast<std::uint16_t>(area.size());
                    area.append(q.s).push_back('\0');
                }
                break;
            default:
                break;
        }
    }
    std::copy(area.begin(), area.end(), l->ltypetextstr);
    if (shapes.empty()) return 0;
    if (KXX_CODE rc = mda_Malloc(0, e, shapes.size() * sizeof shapes[0], &l->shape); rc != 0)
        return rc;
    std::copy(shapes.begin(), shapes.end(), l->shape);
    l->num_shapes = static_cast<MDA_COUNT>(shapes.size());
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseLineTypeTable() {
    return dnfp__ParseTable({kTblLtype, DXF_LINE_TYPE_TABLE_TF, DXF_LINE_TYPE_TABLE_DATA_TF,
                             "LTYPE", adStartLinetypeGet, adNumLinetypes, adGetLinetype, ReadLineTypeTable});
}
