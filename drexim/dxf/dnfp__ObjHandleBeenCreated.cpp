#include "dxf/dnfp.h"

MDA_PTR dnfp__ObjHandleBeenCreated(const AdHandle* handle) {
    if (handle->null()) return 0;
    DNFP_HANDLE_NODE node{};
    adBinaryObjhandleToAscii(handle, node.text);
    auto* found = static_cast<DNFP_HANDLE_NODE*>(otm_GetObject(1, dnfp__EntPtrTree, &node));
    return found != nullptr ? static_cast<MDA_PTR>(found->value) : 0;
}
