// Enters a finished entity under the entity handle that the registry holds for its drawing
// handle, so that references read earlier already point at it.
#include <cstring>

#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnfp__CreateEntity(int /*options*/, const AdHandle* handle, const AdHandle* /*owner*/,
                            void* entity, MDA_PTR* ptr) {
    const MDA_TF tf = dxfi__Header(entity)->TF;
    const unsigned type = tf >> 16;
    DXF_SUBHDR* sub = nullptr;
    if (tf > ddf_MakeTF(1, 0) && tf <= ddf_MakeTF(10000, 0)) {
        sub = reinterpret_cast<DXF_SUBHDR*>(static_cast<char*>(entity) + sizeof(MDA_ENTITY_HEADER));
        adBinaryObjhandleToAscii(handle, sub->handle);
        std::strcpy(sub->owner_handle, "0");
    }
    // An entity with a subheader holds its handle's text already: the registry is asked with it.
    if (sub == nullptr) {
        if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(handle, ptr); rc != 0) return rc;
    } else {
        *ptr = 0;
        if (!handle->null())
            if (KXX_CODE rc = dnfp__PtrOfHandle(sub->handle, ptr); rc != 0) return rc;
    }
    if (*ptr != 0 && mda_IsValidDbptr(*ptr)) return 0;
    const int keep = MDA_CREATE_LOCKED | MDA_CREATE_BACKPTRS;
    KXX_CODE rc = mda_CreateEntity(*ptr != 0 ? keep | MDA_USE_RESERVED : keep, entity, ptr);
    if (rc == MDA_PTR_ALREADY_CREATED && type >= 200 && type <= 10000) {
        char text[kDnfpHandleText];
        adBinaryObjhandleToAscii(handle, text);
        *ptr = 0;
        rc = mda_CreateEntity(keep, entity, ptr);
        mpm__IssueError(0, DNFP_DUPLICATE_HANDLE, MPM_ERROR, text);
        if (sub != nullptr) sub->handle[0] = '\0';
    }
    return rc;
}
