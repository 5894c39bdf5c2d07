/*
 * Reads through the drawing's objects for a multiline style of the given name, in any case, and
 * returns 1 with its handle or 0 without.
 */
#include <cctype>
#include <string>

#include "dxf/dnff.h"

KXX_CODE dnff__FindKitMlineStyle(const char* name, AdHandle* handle) {
    if (name == nullptr || name[0] == '\0') return 0;
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string key = lower(name);
    adStartObjectGet(dnff_g.dwg);
    dnfp__CheckKit();
    // Each object read overwrites the shared header and object, so anything prepared there is
    // lost.
    while (adGetObject(dnff_g.dwg, dnff_g.objhdr, dnff_g.obj)) {
        if (dnff_g.objhdr->objtype == kObjMlinestyle && lower(dnff_g.obj->props.text(2)) == key) {
            *handle = dnff_g.objhdr->handle;
            adErrorClear();
            return 1;
        }
    }
    dnfp__CheckKit();
    return 0;
}
