// The name of the text style a handle names, cut to the neutral field; empty when the drawing
// has no style of that handle (the kit's error then goes out with the next check).
#include "dxf/dnfp.h"

void dnfp__StyleName(const AdHandle& handle, char* name) {
    // A text that names no style (a file without a STYLE table) is in the standard one.
    if (handle.null()) {
        dxfi__CopyName(name, 256, "STANDARD");
        return;
    }
    AdTableRec rec;
    adSeekShapefile(dnfp_g.dwg, &handle, &rec);
    dnfp__CheckKit();
    dxfi__CopyName(name, 256, rec.name.c_str());
}
