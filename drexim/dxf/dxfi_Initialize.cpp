/*
 * Brings the DXF layer up: the dictionary, the four sub-layers, the default records and a header
 * stack that starts with the default header. It can run again, as an existing stack is emptied and
 * reused.
 */
#include <initializer_list>

#include "dxf/dgdx.h"
#include "dxf/dnff.h"
#include "dxf/dnfp.h"
#include "dxf/dxfi.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dxfi_Initialize() {
    kxx__Register(dxfi);
    dxfi__DDF = &dxfi_ddf;
    // The first start that fails ends the call, before the defaults and the stack are touched.
    for (KXX_CODE (*start)() : {dnfp_Initialize, dnff_Initialize, dgdx_Initialize, dmap_Initialize})
        if (KXX_CODE rc = start(); rc != 0) return rc;
    dxfi__CurModelInfo = nullptr;
    dxfi__SetDefaultAttr();
    dxfi__SetDefaultHeader();
    if (dxfi__HeaderStack == nullptr) {
        dxfi__HeaderStack = olm_CreateList(0, sizeof(DXF_HDR), 10, nullptr);
        if (dxfi__HeaderStack == nullptr) return mpm__SetError(0, DXFI_MALLOC_ERROR, MPM_FATAL);
    } else {
        olm_RemoveAll(0, dxfi__HeaderStack);
    }
    // The entry is added from dxfi__DefaultHeader, so dxfi__SetDefaultHeader must have run by now.
    if (olm_AddObject(0, dxfi__HeaderStack, OLM_FIRST, &dxfi__DefaultHeader) == nullptr)
        return mpm__SetError(0, DXFI_MALLOC_ERROR, MPM_FATAL);
    return 0;
}
