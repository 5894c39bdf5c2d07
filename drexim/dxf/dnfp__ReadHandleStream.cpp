// A stream of handles of an object (its reactors, a group's members) into entity handles.
#include "dxf/dnfp.h"

KXX_CODE dnfp__ReadHandleStream(AdBlob blob, long count, const char* label, void* owner,
                                MDA_COUNT* n, MDA_PTR** array) {
    *n = 0;
    *array = nullptr;
    if (count <= 0) return 0;
    AdBlobCursor in = blob != nullptr ? adStartBlobRead(blob) : nullptr;
    dnfp__CheckKit();
    // A count beyond what the stream holds is no stream of that many handles.
    if (in == nullptr || static_cast<long long>(count) * 8 > adBlobSize(in)) {
        if (in != nullptr) adEndBlobRead(in);
        dnfp__WarnIncomplete(label, dnfp_g.objhdr->handle);
        return 0;
    }
    KXX_CODE rc = mda_Malloc(0, owner, sizeof(MDA_PTR) * std::size_t(count), array);
    if (rc == 0) *n = static_cast<MDA_COUNT>(count);
    for (long i = 0; rc == 0 && i < count; ++i) {
        AdHandle h;
        adReadBlobObjhandle(in, &h);
        dnfp__CheckKit();
        rc = dnfp__GetPtrFromObjHandle(&h, &(*array)[i]);
    }
    adEndBlobRead(in);
    dnfp__CheckKit();
    return rc;
}
