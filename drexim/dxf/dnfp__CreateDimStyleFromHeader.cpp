// The UNNAMED dimension style: the drawing's own of that name, or one made from the header's
// dimension variables.
#include <cstring>

#include "dxf/dnfp.h"

DNFP_UNNAMED_DIMSTYLE dnfp__UnnamedDimStyle;

KXX_CODE dnfp__CreateDimStyleFromHeader() {
    DNFP_UNNAMED_DIMSTYLE& u = dnfp__UnnamedDimStyle;
    std::strcpy(u.name, "UNNAMED");
    if (adFindDimstyleByName(dnfp_g.dwg, "UNNAMED", &u.handle)) return 0;
    adErrorClear();
    AdTableRec rec;
    adSetDefaultDimstyleFromHeader(dnfp_g.dwg, &rec);
    dnfp__CheckKit();
    rec.name = "UNNAMED";
    AdHandle style;
    if (adFindShapefileByName(dnfp_g.dwg, "STANDARD", &style) != 1)
        if (adFindShapefileByName(dnfp_g.dwg, "Standard", &style) != 1) style = AdHandle{};
    adErrorClear();
    rec.props.setHandle(340, style);
    adGenerateObjhandle(dnfp_g.dwg, &rec.handle);
    dnfp__CheckKit();
    adAddDimstyle(dnfp_g.dwg, &rec);
    dnfp__CheckKit();
    u.handle = rec.handle;
    return 0;
}
