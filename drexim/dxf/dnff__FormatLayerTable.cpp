/*
 * Carries the layer table into the kit drawing. dnff__FormatTable calls the three callbacks for
 * each entry in the order reset, fill, store. $CLAYER is settled before that, from the drawing's
 * layer "0" if it has no handle yet, because dnff__FormatSubent falls back on it.
 */
#include <cctype>
#include <cstring>
#include <string>

#include "dxf/dnff.h"

namespace {
void ResetLayerTable(AdTableRec* rec) {
    adSetDefaultLayer(dnff_g.dwg, rec);
}
KXX_CODE FillLayerTable(const void* entry, AdTableRec* rec) {
    const auto* l = static_cast<const dxf_layer_table_data*>(entry);
    rec->props.setInt(62, static_cast<std::int16_t>(l->color_num));
    // A layer without a line type of its own takes the current one, so $CELTYPE has to be set
    // before layers are written.
    AdHandle lt = dnff__CurrentEntry("$CELTYPE");
    if (l->linetypeobjhandle != 0)
        if (KXX_CODE rc = dnff__GetObjhandleFromPtr(l->linetypeobjhandle, &lt); rc != 0) return rc;
    rec->props.setHandle(6, lt);
    std::string lower(l->entry_name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Compared in lower case, so "DEFPOINTS" gets 0 whatever its plotflag says.
    rec->props.setInt(290, lower == "defpoints" ? 0 : l->plotflag);
    rec->props.setInt(370, static_cast<std::int16_t>(l->lineweight));
    return 0;
}
void StoreLayerTable(const void* entry, AdTableRec* rec) {
    // Layer "0" replaces the one in the drawing instead of being added beside it.
    if (std::strcmp(static_cast<const dxf_layer_table_data*>(entry)->entry_name, "0") == 0)
        adReplaceLayer(dnff_g.dwg, rec);
    else
        adAddLayer(dnff_g.dwg, rec);
    dnfp__CheckKit();
}
}  // namespace

KXX_CODE dnff__FormatLayerTable(MDA_PTR table) {
    if (dnff__CurrentEntry("$CLAYER").null()) {
        AdHandle h;
        if (adFindLayerByName(dnff_g.dwg, "0", &h)) dnff__SetCurrentEntry("$CLAYER", h);
        dnfp__CheckKit();
    }
    return dnff__FormatTable(table, {ResetLayerTable, FillLayerTable, StoreLayerTable, false});
}
