// The common entity header of the entity in the kit records.
#include <cstring>

#include "dxf/dnfp.h"

namespace {
constexpr std::size_t kKeptNames = 64;

// Two handles compared as the one word they are.
bool Same(const AdHandle& a, const AdHandle& b) {
    std::uint64_t x, y;
    std::memcpy(&x, a.b.data(), sizeof x);
    std::memcpy(&y, b.b.data(), sizeof y);
    return x == y;
}

// The name of the table entry of a handle, the default when the drawing has none; the last
// one found is kept, and the names of the first entries found. A null handle names no entry, so
// it is not searched.
void EntryName(int (*seek)(AdDrawing, const AdHandle*, AdTableRec*), const AdHandle& handle,
               AdHandle& last, bool& have, char* name, const char* dflt,
               std::vector<std::pair<AdHandle, std::string>>& kept) {
    if (have && Same(last, handle)) return;
    last = handle;
    have = true;
    for (const auto& [h, text] : kept) {
        if (Same(h, handle)) {
            dxfi__CopyName(name, 256, text.c_str());
            return;
        }
    }
    AdTableRec rec;
    bool found = false;
    if (!handle.null()) {
        found = seek(dnfp_g.dwg, &handle, &rec) != 0;
        if (found && adError() == 0 && kept.size() < kKeptNames)
            kept.emplace_back(handle, rec.name);
        dnfp__CheckKit();
    }
    dxfi__CopyName(name, 256, found ? rec.name.c_str() : dflt);
}

// The entity handle of a layer or line-type handle, taken from the slot of the handle when it
// holds that handle.
KXX_CODE RefPtr(const AdHandle& handle, MDA_PTR* out) {
    auto& slot = dnfp_g.refs[handle.value() % dnfp_g.refs.size()];
    if (slot.used && Same(slot.handle, handle)) {
        *out = slot.ptr;
        return 0;
    }
    if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&handle, out); rc != 0) return rc;
    slot = {handle, *out, true};
    return 0;
}
}  // namespace

KXX_CODE dnfp__MapSubent(DXF_HDR* hdr) {
    const AdEntHdr& k = *dnfp_g.enthdr;
    // The handle names an entity the import leaves out.
    static_assert(sizeof hdr->handle >= kDnfpHandleText);
    adBinaryObjhandleToAscii(&k.handle, hdr->handle);
    hdr->block_flag = static_cast<char>(dnfp__BlockFlag);
    hdr->entflags = static_cast<char>(k.flags);
    if (k.flags & (kEntRealUnread | kEntOwnerMoved)) dnfp__NoteEntity(hdr->handle);
    hdr->elevation = 0.0;
    hdr->thickness = k.thickness;
    hdr->lineweight = k.lineweight;
    hdr->color = k.color;
    hdr->ltype_scale = k.ltscale;
    hdr->space = (k.flags & kEntPaperSpace) ? 1 : 0;
    hdr->visibility = (k.flags & kEntInvisible) ? 1 : 0;
    dnfp__CopyPoint(k.extrusion, hdr->extrusion);
    if (KXX_CODE rc = RefPtr(k.layer, &hdr->entlayerobjhandle); rc != 0) return rc;
    if (KXX_CODE rc = RefPtr(k.ltype, &hdr->entltypeobjhandle); rc != 0) return rc;
    // The kit gives no line-type handle to an entity that names no line type: it goes by layer.
    EntryName(adSeekLinetype, k.ltype, dnfp_g.last_ltype, dnfp_g.have_ltype, dnfp_g.ltype_name,
              k.ltype.null() ? "BYLAYER" : "CONTINUOUS", dnfp_g.ltypes_found);
    EntryName(adSeekLayer, k.layer, dnfp_g.last_layer, dnfp_g.have_layer, dnfp_g.layer_name, "0",
              dnfp_g.layers_found);
    dxfi__CopyName(hdr->line_type, sizeof hdr->line_type, dnfp_g.ltype_name);
    dxfi__CopyName(hdr->lay_name, sizeof hdr->lay_name, dnfp_g.layer_name);
    return 0;
}
