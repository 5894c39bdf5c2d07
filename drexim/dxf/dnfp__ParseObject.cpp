// The frame every object reader shares: no entity header, extended data straight from the
// object's stream, entered under the object's handle.
#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnfp__ParseObject(MDA_TF tf, DNFP_FILL fill) {
    const AdHandle handle = dnfp_g.objhdr->handle;
    const AdHandle owner = dnfp_g.objhdr->owner;
    void* object = nullptr;
    if (KXX_CODE rc = mda_MallocEntity2(0, mda__CurModelNum, tf, &object); rc != 0) return rc;
    auto* head = static_cast<dxf_unsupported_object*>(object);
    KXX_CODE rc = 0;
    const int release = adFileVersionLoaded(dnfp_g.dwg);
    dnfp__CheckKit();
    if (release >= 5 && dnfp_g.objhdr->xdata != nullptr)
        rc = dnfp__ReadExtEntData(dnfp_g.objhdr->xdata, &head->dxfxed, object, 0);
    if (rc == 0) rc = fill(object);
    MDA_PTR ptr = 0;
    if (rc == 0) rc = dnfp__CreateEntity(0, &handle, &owner, object, &ptr);
    const bool entered = rc == 0 && ptr != 0 && dxfi__Header(object)->db_ptr == ptr;
    if (!entered) {
        if (mda_FreeEntity(0, object) != 0)
            return mpm__SetError(0, 6, MPM_ERROR, "dnfp__ParseObject", __LINE__);
        return rc;
    }
    if (dnfp__DNFPFunc != nullptr) dnfp__DNFPFunc(ptr, object);
    if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr) != 0)
        return mpm__SetError(0, 6, MPM_ERROR, "dnfp__ParseObject", __LINE__);
    return 0;
}
