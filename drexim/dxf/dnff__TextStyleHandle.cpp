// The kit handle of a text's style: its pointer's, or the style of its name (letter case aside).
// Texts fall back on the drawing's current style and keep the style found; attributes take the
// zero handle and keep nothing.
#include "dxf/dnff.h"

KXX_CODE dnff__TextStyleHandle(MDA_PTR* style, const char* name, bool text, AdHandle* out) {
    if (*style != 0) return dnff__GetObjhandleFromPtr(*style, out);
    MDA_PTR found = 0;
    if (KXX_CODE rc = dxfi_FindTextStyleByName(name, &found); rc != 0) return rc;
    if (found == 0) {
        *out = text ? dnff__CurrentEntry("$TEXTSTYLE") : AdHandle{};
        return 0;
    }
    if (text) *style = found;
    return dnff__GetObjhandleFromPtr(found, out);
}
