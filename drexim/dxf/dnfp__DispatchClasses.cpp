// Each class definition of the drawing into one `dxf_class`, which has no handle.
#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnfp__DispatchClasses(int /*options*/) {
    // Sets the kit's class walk to its start; the adGetClass calls below then take one definition
    // each.
    adStartClassGet(dnfp_g.dwg);
    dnfp__CheckKit();
    const long count = adNumClasses(dnfp_g.dwg);
    dnfp__CheckKit();
    for (long i = 0; i < count; ++i) {
        AdClass k;
        // A failed get ends the walk early but is no failure of the read: the classes made so far
        // stay and the function returns 0.
        if (adGetClass(dnfp_g.dwg, &k) == 0) {
            dnfp__CheckKit();
            break;
        }
        dnfp__CheckKit();
        void* e = nullptr;
        if (KXX_CODE rc = mda_MallocEntity2(0, mda__CurModelNum, DXF_CLASS_TF, &e); rc != 0)
            return rc;
        auto* c = static_cast<dxf_class*>(e);
        c->classnum = static_cast<std::int16_t>(k.classnum);
        dxfi__CopyName(c->name, sizeof c->name, k.dxfname.c_str());
        dxfi__CopyName(c->cppclassname, sizeof c->cppclassname, k.cppname.c_str());
        dxfi__CopyName(c->appname, sizeof c->appname, k.appname.c_str());
        c->version = static_cast<std::int16_t>(k.version);
        c->wasaproxy = static_cast<std::int16_t>(k.wasproxy);
        c->itemclassid = static_cast<std::int16_t>(k.isentity);
        MDA_PTR ptr = 0;
        // With no handle to look up, the class bypasses dnfp__CreateEntity and its registry, and
        // ptr starts at 0 so that a new pointer is given.
        if (KXX_CODE rc = mda_CreateEntity(MDA_CREATE_LOCKED | MDA_CREATE_BACKPTRS, e, &ptr);
            rc != 0) {
            // The entity is still owned here after a failed create. If freeing it fails as well,
            // that internal error is returned in place of rc.
            if (mda_FreeEntity(0, e) != 0)
                return mpm__SetError(0, 6, MPM_ERROR, "dnfp__DispatchClasses", __LINE__);
            return rc;
        }
        // The callback must run before the unlock, while e is still held by the lock.
        if (dnfp__DNFPFunc != nullptr) dnfp__DNFPFunc(ptr, e);
        if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr) != 0)
            return mpm__SetError(0, 6, MPM_ERROR, "dnfp__DispatchClasses", __LINE__);
    }
    return 0;
}
