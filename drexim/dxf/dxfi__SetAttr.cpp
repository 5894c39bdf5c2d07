// The attributes that apply to an imported entity: from the record under it, its own header and
// its layer (table names compare without case); blocks and inserts compose the placement of what they hold.
#include <strings.h>

#include <cstring>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dxf/dgdx.h"
#include "dxf/dxfi.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mth/mth.h"

namespace {
void Compose(DXFI_ATTR* record, const double* matrix) {
    gdx_ConcatMatrix(0, record->matrix, matrix, record->matrix);
}

void TakeHeader(DXFI_ATTR* r, const DXF_HDR& h) {
    if (!((r->set_flags & 1) && h.color == 0)) r->color = h.color;
    if (!((r->set_flags & 2) && ::strcasecmp(h.line_type, "BYBLOCK") == 0))
        dxfi__CopyName(r->line_type, sizeof r->line_type, h.line_type);
    if (!(r->set_flags & 4)) dxfi__CopyName(r->layer, sizeof r->layer, h.lay_name);
    if (!(r->set_flags & 8)) r->thickness = h.thickness;
    if (!(r->set_flags & 16)) r->ltype_scale = h.ltype_scale;
    r->visibility = h.visibility;
}

// What the layer tree gives for the layer names met, while the tree stays the one they were
// found in (it is made once per parse, and no entry changes after). Bounded, as the names come
// from the file.
struct LayerInfo {
    int color;
    std::string line_type;
};
// Looked up by the record's own name, without a string made for each entity.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};
struct KeptLayers {
    const OTM_TREE* tree = nullptr;
    unsigned made = 0;
    long count = -1;
    std::unordered_map<std::string, LayerInfo, NameHash, std::equal_to<>> found;
};
KeptLayers kept_layers;
constexpr std::size_t kKeptLayers = 256;

void TakeLayer(DXFI_ATTR* r) {
    int color = 256;
    const char* line_type = "";
    char found_type[256];
    if (dxfi__LayerTree != nullptr && dxfi__LayerTree->count > 0) {
        KeptLayers& k = kept_layers;
        if (k.tree != dxfi__LayerTree || k.made != dxfi__LayerTreesMade ||
            k.count != long(dxfi__LayerTree->count)) {
            k.found.clear();
            k.tree = dxfi__LayerTree;
            k.made = dxfi__LayerTreesMade;
            k.count = long(dxfi__LayerTree->count);
        }
        if (auto at = k.found.find(std::string_view(r->layer)); at != k.found.end()) {
            color = at->second.color;
            line_type = at->second.line_type.c_str();
        } else {
            int flag = 0;
            found_type[0] = '\0';
            dxfi_GetLayerInfo(0, r->layer, &flag, &color, found_type);
            line_type = found_type;
            if (k.found.size() < kKeptLayers) k.found.emplace(r->layer, LayerInfo{color, found_type});
        }
    }
    if (r->color == 256) r->color = color;
    if (r->line_type[0] == '\0' || ::strcasecmp(r->line_type, "BYLAYER") == 0)
        dxfi__CopyName(r->line_type, sizeof r->line_type, line_type);
}

// Entity coordinates to world at the insertion point, then rotation about Z, then scaling.
void PlaceInsert(DXFI_ATTR* r, const dxf_insert& ins) {
    double ocs[12];
    dgdx__DXFExtVecToGDXMtx(0, ins.dxfhdr.extrusion, ocs);
    double at[3];
    gdx_ApplyMatrix3D(0, 1, ocs, ins.xyzloc, at);
    for (int i = 0; i < 3; ++i) ocs[4 * i + 3] = at[i];
    Compose(r, ocs);
    const double origin[3] = {0, 0, 0};
    const double z[3] = {0, 0, 1};
    double rotation[12];
    gdx_CreateMatrixFromAxisAngle(0, origin, z, ins.rang * 2.0 * std::numbers::pi / 360.0,
                                  rotation);
    Compose(r, rotation);
    double scale[12] = {};
    scale[0] = ins.xscale;
    scale[5] = ins.yscale;
    scale[10] = ins.zscale;
    Compose(r, scale);
}
}  // namespace

void* dxfi__SetAttr(int /*options*/, OLM_LIST* stack, void* entity) {
    const MDA_ENTITY_HEADER* header = dxfi__Header(entity);
    const int saved = mda__CurModelNum;
    mda_SetCurModel(mda_PtrModel(header->db_ptr));
    const EAM_ATTR_INFO* info = eam__Info(stack);
    auto* r = static_cast<DXFI_ATTR*>((info->flags & EAM_FROM_DEFAULT) ? eam_CopyDefaultAttr(0, stack)
                                                                       : eam_CopyCurrentAttr(0, stack));
    if (r != nullptr) {
        r->db_ptr = header->db_ptr;
        const bool applied = (info->flags & EAM_APPLIED) != 0;
        if (header->TF == DXF_BLOCK_TF && !applied) {
            const auto* block = static_cast<const dxf_block*>(entity);
            double shift[12];
            mth_GetIdentMatrix(3, 4, shift);
            for (int i = 0; i < 3; ++i) shift[4 * i + 3] = -block->xyzloc[i];
            Compose(r, shift);
            r->set_flags = kDxfiAllSet;
        } else {
            TakeHeader(r, dxfi__Entity(entity)->dxfhdr);
            TakeLayer(r);
            if (header->TF == DXF_INSERT_TF && !applied) {
                PlaceInsert(r, *static_cast<const dxf_insert*>(entity));
                r->set_flags = kDxfiAllSet;
            }
        }
    }
    mda_SetCurModel(saved);
    return r;
}
