#include "dxf/dnfp.h"

KXX_CODE dnfp__GetPtrFromObjHandle(const AdHandle* handle, MDA_PTR* ptr) {
    *ptr = 0;
    if (handle->null()) return 0;
    // The text of a handle that is not null is never the number 0.
    char text[kDnfpHandleText];
    adBinaryObjhandleToAscii(handle, text);
    return dnfp__PtrOfHandle(text, ptr);
}
