// The new drawing's stock entries: a model entry of the same name takes the stock entry's
// handle, so that it replaces the stock entry instead of doubling it.
#include <cctype>
#include <cstddef>
#include <map>
#include <string>

#include "dxf/dnff.h"
#include "kxelib/mda/mda_int.h"

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which plain char can give for non-ASCII bytes.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Null pointers and null handles are dropped here, so callers need not test for them.
void Register(MDA_PTR ptr, const AdHandle& h) {
    if (ptr == 0 || h.null()) return;
    dnff__EnterHandle(ptr, h);
}

// Every entity of a kind whose name (lower-cased) is in `names` takes that handle.
void RegisterByName(int tfi, std::size_t offset, const std::map<std::string, AdHandle>& names) {
    MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
    if (names.empty() || lists == nullptr || lists->counts[tfi] <= 0) return;
    // The cursor is shared state of the list, so it is put back to the head; otherwise the walk
    // would go on from where an earlier one stopped.
    lists->cursors[tfi] = lists->heads[tfi];
    MDA_PTR ptr = 0;
    while (mda_CycleEntityList(lists, tfi, &ptr) == 0) {
        void* e = nullptr;
        if (mda_LockEntity(0, ptr, &e) != 0) continue;
        // The name is read in place at `offset`, so that field must be a character array and not a
        // pointer. The iterator refers to `names`, not to the entity, and stays usable after the
        // unlock.
        auto it = names.find(Lower(static_cast<const char*>(e) + offset));
        mda_UnlockEntity(0, ptr);
        if (it != names.end()) Register(ptr, it->second);
    }
}

// Collects the handles of a kit table by lower-cased name. `only`, when set, must itself be
// lower-case, as it is compared with the lowered name. Of two entries with the same name the first
// one's handle is kept, since emplace does not overwrite.
template <class Start, class Count, class Get>
std::map<std::string, AdHandle> Walk(Start start, Count count, Get get, const char* only) {
    std::map<std::string, AdHandle> names;
    AdTableRec rec;
    start(dnff_g.dwg);
    const long n = count(dnff_g.dwg);
    for (long i = 0; i < n && get(dnff_g.dwg, &rec); ++i) {
        std::string name = Lower(rec.name);
        if (only == nullptr || name == only) names.emplace(name, rec.handle);
    }
    dnfp__CheckKit();
    return names;
}

}  // namespace

// Has to run before handles of these entries are asked for. dnff__GetObjhandleFromPtr then finds
// the stock handle entered here; had it been asked earlier, it would have generated another one,
// and references already written would keep that.
KXX_CODE dnff__RegisterStockObjects() {
    RegisterByName(DXF_LINE_TYPE_TABLE_DATA_TFI, offsetof(dxf_line_type_table_data, entry_name),
                   Walk(adStartLinetypeGet, adNumLinetypes, adGetLinetype, nullptr));
    AdHandle h;
    if (adFindLayerByName(dnff_g.dwg, "0", &h))
        RegisterByName(DXF_LAYER_TABLE_DATA_TFI, offsetof(dxf_layer_table_data, entry_name),
                       {{"0", h}});
    dnfp__CheckKit();
    {
        // Several viewport entries may bear this name; only the first one's handle is taken.
        std::map<std::string, AdHandle> active;
        AdTableRec rec;
        adStartVportGet(dnff_g.dwg);
        while (adGetVport(dnff_g.dwg, &rec))
            if (Lower(rec.name) == "*active") {
                active.emplace("*active", rec.handle);
                break;
            }
        dnfp__CheckKit();
        RegisterByName(DXF_VIEW_PORT_TABLE_DATA_TFI,
                       offsetof(dxf_view_port_table_data, entry_name), active);
    }
    // The key is "acad" because RegisterByName lowers the model's names before looking them up.
    if (adFindRegappByName(dnff_g.dwg, "ACAD", &h))
        RegisterByName(DXF_APPLICATION_TABLE_DATA_TFI,
                       offsetof(dxf_application_table_data, entry_name), {{"acad", h}});
    dnfp__CheckKit();
    RegisterByName(DXF_TEXT_STYLE_TABLE_DATA_TFI, offsetof(dxf_text_style_table_data, entry_name),
                   Walk(adStartShapefileGet, adNumShapefiles, adGetShapefile, "standard"));
    RegisterByName(DXF_DIMENSION_STYLE_TABLE_DATA_TFI,
                   offsetof(dxf_dimension_style_table_data, entry_name),
                   Walk(adStartDimstyleGet, adNumDimstyles, adGetDimstyle, "standard"));
    {
        AdHandle ml;
        if (dnff__FindKitMlineStyle("standard", &ml))
            RegisterByName(DXF_MLINESTYLE_OBJECT_TFI, offsetof(dxf_mlinestyle_object, name),
                           {{"standard", ml}});
    }
    {
        std::map<std::string, AdHandle> layouts;
        const short type = adLayoutObjtype(dnff_g.dwg);
        // This walk reads each object into dnff_g.objhdr and dnff_g.obj, so whatever those shared
        // records held before is lost.
        adStartObjectGet(dnff_g.dwg);
        while (adGetObject(dnff_g.dwg, dnff_g.objhdr, dnff_g.obj))
            if (dnff_g.objhdr->objtype == type)
                layouts.emplace(Lower(dnff_g.obj->props.text(1)), dnff_g.objhdr->handle);
        dnfp__CheckKit();
        RegisterByName(DXF_LAYOUT_OBJECT_TFI, offsetof(dxf_layout_object, name), layouts);
    }
    std::map<std::string, AdHandle> spaces;
    // The last argument picks the space: 1 for model space, 0 for paper space.
    if (adGetBlockHandle(dnff_g.dwg, &h, 1)) spaces.emplace("*model_space", h);
    if (adGetBlockHandle(dnff_g.dwg, &h, 0)) spaces.emplace("*paper_space", h);
    dnfp__CheckKit();
    RegisterByName(DXF_BLOCK_TFI, offsetof(dxf_block, bname), spaces);
    return 0;
}
