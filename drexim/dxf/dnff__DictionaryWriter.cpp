// A dictionary of the new drawing that objects are entered in: its item stream opened for
// appending (or made), new items written, the dictionary stored back with its count.
#include "dxf/dnff.h"

DNFF_DICTIONARY::DNFF_DICTIONARY(AdShadow which) {
    handle = adShadowObjhandlePtr(dnff_g.dwg)[which];
    found = adSeekObject(dnff_g.dwg, &handle, &hdr, &obj) != 0;
    dnfp__CheckKit();
    if (!found) return;
    if (obj.blob[0] != nullptr) {
        out = adStartBlobAppend(obj.blob[0]);
        appending = true;
    } else {
        obj.blob[0] = adCreateBlobEx(4096);
        dnfp__CheckKit();
        out = adStartBlobWrite(obj.blob[0]);
        obj.count = 0;
    }
    dnfp__CheckKit();
}

void DNFF_DICTIONARY::Add(const char* name, const AdHandle& item) {
    if (!found) return;
    AdDicItem entry;
    entry.name = name;
    entry.handle = item;
    adWriteDicItem(out, &entry);
    dnfp__CheckKit();
    ++obj.count;
}

void DNFF_DICTIONARY::Store() {
    if (!found) return;
    if (appending)
        adEndBlobAppend(out);
    else
        adEndBlobWrite(out);
    dnfp__CheckKit();
    out = nullptr;
    adReplaceObject(dnff_g.dwg, &hdr, &obj);
    dnfp__CheckKit();
}

// A stream of one handle, the reactor an object of the dictionary carries.
AdBlob DNFF_DICTIONARY::Reactor() const {
    AdBlob b = adCreateBlobEx(4096);
    dnfp__CheckKit();
    AdBlobCursor c = adStartBlobWrite(b);
    dnfp__CheckKit();
    adWriteBlobObjhandle(c, &handle);
    dnfp__CheckKit();
    adEndBlobWrite(c);
    dnfp__CheckKit();
    return b;
}
