#include <cstring>

#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnfp__GetStyleFromHandle(const AdHandle* handle, std::int32_t* style) {
    DNFP_HANDLE_NODE node{};
    adBinaryObjhandleToAscii(handle, node.text);
    if (auto* found = static_cast<DNFP_HANDLE_NODE*>(otm_GetObject(1, dnfp__HandStyleTree, &node))) {
        *style = found->value;
        return 0;
    }
    node.value = std::strcmp(node.text, "0") == 0 ? 1 : dnfp__CurStyle++;
    if (otm_AddObject(0, dnfp__HandStyleTree, &node) == nullptr)
        return mpm__SetError(0, DNFP_TREE_ERR, MPM_ERROR);
    *style = node.value;
    return 0;
}
