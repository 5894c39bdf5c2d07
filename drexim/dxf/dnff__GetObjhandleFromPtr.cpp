// One kit handle per neutral entity for the whole write, given out at its first use.
#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnff__GetObjhandleFromPtr(MDA_PTR ptr, AdHandle* handle) {
    *handle = AdHandle{};
    if (ptr == 0) {
        *handle = dnff__ZeroHandle;
        return 0;
    }
    DNFF_PTR_NODE node{};
    node.ptr = ptr;
    if (auto* found = static_cast<DNFF_PTR_NODE*>(otm_GetObject(1, dnff__EntHandleTree, &node))) {
        adAsciiObjhandleToBinary(found->text, handle);
        return 0;
    }
    adGenerateObjhandle(dnff_g.dwg, handle);
    dnfp__CheckKit();
    adBinaryObjhandleToAscii(handle, node.text);
    if (otm_AddObject(0, dnff__EntHandleTree, &node) == nullptr)
        return mpm__SetError(0, DNFF_TREE_ERR, MPM_ERROR);
    return 0;
}
