// The common part of the kit entity header record from the entity's header.
#include <strings.h>

#include <cstddef>
#include <cstring>

#include "dxf/dnff.h"

namespace {

// Gives the first handle held by a header variable, or a null handle if the variable is missing or
// holds none.
AdHandle Current(const char* variable) {
    const AdProps* v = dnff_g.header->var(variable);
    if (v == nullptr) return {};
    for (const AdProp& p : v->items)
        if (p.type == AdProp::Handle) return AdHandle::of(std::uint64_t(p.i));
    return {};
}

// The drawing's line type of that exact name, found once per write.
AdHandle DrawingLinetype(const char* name, AdHandle& kept) {
    if (!kept.null()) return kept;
    // The search reads into the table record that dnff__FormatTable fills, so it must not run
    // between an entry's reset and its store.
    AdTableRec& rec = *dnff_g.table;
    adStartLinetypeGet(dnff_g.dwg);
    dnfp__CheckKit();
    const long n = adNumLinetypes(dnff_g.dwg);
    for (long i = 0; i < n && adGetLinetype(dnff_g.dwg, &rec); ++i)
        if (rec.name == name) {
            // The caller passes dnff_g.bylayer or dnff_g.byblock as kept, so storing the handle
            // here ends the search for later entities as well.
            kept = rec.handle;
            break;
        }
    dnfp__CheckKit();
    return kept;
}

// The line type's name against "BYLAYER" or "BYBLOCK", ignoring case, asked for every entity:
// a name that does not start with a B cannot be either, and is told without the library's compare.
bool Named(const char* line_type, const char* word) {
    return (line_type[0] == 'B' || line_type[0] == 'b') && ::strcasecmp(line_type, word) == 0;
}

}  // namespace

// Fills the shared entity header record. Layer and line type are each looked for in turn: the
// object handle, then the name in the model, then the drawing's current entry. The first failing
// lookup returns its code with the record partly filled.
KXX_CODE dnff__FormatSubent(const DXF_HDR* hdr) {
    AdEntHdr& k = *dnff_g.enthdr;
    k.flags = 0;
    if (hdr->space != 0) k.flags |= kEntPaperSpace;
    // The test is exact: (0, 0, 1) alone counts as not extruded, so (0, 0, -1) sets the flag.
    if (!(hdr->extrusion[0] == 0.0 && hdr->extrusion[1] == 0.0 && hdr->extrusion[2] == 1.0))
        k.flags |= kEntExtruded;
    if (hdr->visibility != 0) k.flags |= kEntInvisible;
    // Releases before 13 get a scale of 1.0 whatever the entity holds.
    k.ltscale = dnff_g.version < 13 ? 1.0 : hdr->ltype_scale;

    if (hdr->entlayerobjhandle != 0) {
        if (KXX_CODE rc = dnff__GetObjhandleFromPtr(hdr->entlayerobjhandle, &k.layer); rc != 0)
            return rc;
    } else {
        MDA_PTR layer = 0;
        if (hdr->lay_name[0] != '\0')
            if (KXX_CODE rc = dnff__FindExact(DXF_LAYER_TABLE_DATA_TFI,
                                              offsetof(dxf_layer_table_data, entry_name),
                                              hdr->lay_name, &layer);
                rc != 0)
                return rc;
        if (layer != 0) {
            if (KXX_CODE rc = dnff__GetObjhandleFromPtr(layer, &k.layer); rc != 0) return rc;
        } else {
            // Reached with an empty layer name or one the model does not have.
            k.layer = Current("$CLAYER");
        }
    }

    // The two special names are tested before the object handle, so an entity named BYLAYER stays
    // so even if it also carries a handle. Case is ignored here, but the drawing is searched for
    // the upper-case name.
    if (Named(hdr->line_type, "BYLAYER")) {
        const AdHandle h = DrawingLinetype("BYLAYER", dnff_g.bylayer);
        if (!h.null()) k.ltype = h;
    } else if (Named(hdr->line_type, "BYBLOCK")) {
        const AdHandle h = DrawingLinetype("BYBLOCK", dnff_g.byblock);
        if (!h.null()) k.ltype = h;
    } else if (hdr->entltypeobjhandle != 0) {
        if (KXX_CODE rc = dnff__GetObjhandleFromPtr(hdr->entltypeobjhandle, &k.ltype); rc != 0)
            return rc;
    } else {
        MDA_PTR ltype = 0;
        if (hdr->line_type[0] != '\0')
            if (KXX_CODE rc = dnff__FindExact(DXF_LINE_TYPE_TABLE_DATA_TFI,
                                              offsetof(dxf_line_type_table_data, entry_name),
                                              hdr->line_type, &ltype);
                rc != 0)
                return rc;
        if (ltype != 0) {
            if (KXX_CODE rc = dnff__GetObjhandleFromPtr(ltype, &k.ltype); rc != 0) return rc;
        } else {
            // As with the layer, an empty or unknown name takes the current entry, which the line
            // type table's writer sets up beforehand if it is null.
            k.ltype = Current("$CELTYPE");
        }
    }
    k.color = static_cast<std::int16_t>(hdr->color);
    k.thickness = hdr->thickness;
    k.lineweight = static_cast<std::int16_t>(hdr->lineweight);
    return 0;
}
