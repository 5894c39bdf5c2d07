/*
 * Deletes the header stack, then stops the four sub-layers in the order they were started; the
 * first failure ends the call.
 */
#include <initializer_list>

#include "dxf/dgdx.h"
#include "dxf/dnff.h"
#include "dxf/dnfp.h"
#include "dxf/dxfi.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dxfi_Terminate() {
    if (dxfi__HeaderStack != nullptr) olm_DeleteList(0, dxfi__HeaderStack);
    // Null makes a later dxfi_Initialize create a new stack.
    dxfi__HeaderStack = nullptr;
    for (KXX_CODE (*stop)() : {dnfp_Terminate, dnff_Terminate, dgdx_Terminate, dmap_Terminate})
        if (KXX_CODE rc = stop(); rc != 0) return rc;
    return 0;
}
