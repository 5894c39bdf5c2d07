// The sorting walk of an import: drawing entities outside blocks into the working lists by space,
// viewports into the viewport list and layer records into the layer list.
#include <cstring>

#include "aitx/aitx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "dxf/dxfi.h"

namespace {
void Add(OLM_LIST* list, MDA_PTR ptr) {
    if (list != nullptr) olm_AddObject(0, list, OLM_LAST, &ptr);
}
}  // namespace

int aitx_BuildList(MDA_PTR ptr) {
    void* e = nullptr;
    if (mda_LockEntity(0, ptr, &e) != 0) return 0;
    const MDA_TF tf = dxfi__Header(e)->TF;
    const unsigned type = tf >> 16;
    // Asked only of viewports and paper space entities.
    const auto spaces = [] { return aitx__IsSpaceOptionSet() || aitx_IsViewOptionSet(); };
    // An attribute definition outside a block is a text of its space (constant) or left out.
    const bool attdef = tf == DXF_ATTRIBUTE_DEFINITION_TF;
    if ((type >= 300 && type <= 399) || type == 700 || attdef) {
        const DXF_HDR& h = dxfi__Entity(e)->dxfhdr;
        if (h.block_flag == 0) {
            if (type == 700 && spaces()) {
                Add(axtx_ViewportList, ptr);
            } else if (h.space == 0) {
                Add(type == (DXF_LEADER_TF >> 16) ? axtx_ModelLeaderList : axtx_ModelEntityList,
                    ptr);
            } else if (h.space == 1 && spaces()) {
                Add(axtx_PaperEntityList, ptr);
            }
        }
    } else if (tf == DXF_PROXY_TF) {
        // Entities of classes no reader models (images, among others) reach no list.
        const DXF_HDR& h = dxfi__Entity(e)->dxfhdr;
        if (h.block_flag == 0 && (h.space == 0 || spaces())) {
            mda_UnlockEntity(0, ptr);
            aitx__LeftOut(ptr, false);
            return 0;
        }
    } else if (tf == DXF_LAYER_TABLE_DATA_TF) {
        const auto* l = static_cast<const dxf_layer_table_data*>(e);
        AITX_LAYER record{};
        record.layer = ptr;
        const bool known = axtx_LayerTable != nullptr &&
                           axtx__HasAttribute(axtx_LayerTable, AXTX_TF_LAYER, l->entry_name);
        record.mapped = known ? 1 : 0;
        record.hidden = (l->color_num < 0 || (l->flag & 1)) ? 1 : 0;
        if (axtx_LayerTable != nullptr) {
            const void* host = axtx__GetAttribute(AXTX_MAP_IMPORT, axtx_LayerTable, AXTX_TF_LAYER,
                                                  l->entry_name);
            if (host != nullptr) record.host = *static_cast<const std::int32_t*>(host);
        }
        if (axtx_LayerList != nullptr) olm_AddObject(0, axtx_LayerList, OLM_LAST, &record);
    }
    mda_UnlockEntity(0, ptr);
    return 0;
}
