// The style of an arc-aligned or remote text: its pointer, else the drawing's "standard" style
// of the model, else none.
#include "dxf/dnff.h"

KXX_CODE dnff__ArcRtextStyle(MDA_PTR* style, AdHandle* out) {
    if (*style == 0) {
        MDA_PTR found = 0;
        dxfi_FindTextStyleByName("standard", &found);
        *style = found;
    }
    return dnff__GetObjhandleFromPtr(*style, out);
}
