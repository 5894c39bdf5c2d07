#include <cstdlib>
#include <cstring>

#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnfp__PtrOfHandle(const char* text, MDA_PTR* ptr) {
    DNFP_HANDLE_NODE node{};
    std::strncpy(node.text, text, sizeof node.text - 1);
    if (auto* found = static_cast<DNFP_HANDLE_NODE*>(otm_GetObject(1, dnfp__EntPtrTree, &node))) {
        *ptr = static_cast<MDA_PTR>(found->value);
        return 0;
    }
    MDA_PTR reserved = 0;
    if (KXX_CODE rc = mda_ReserveEntity2(0, mda__CurModelNum, &reserved); rc != 0) return rc;
    node.value = static_cast<std::int32_t>(reserved);
    if (otm_AddObject(0, dnfp__EntPtrTree, &node) == nullptr)
        return mpm__SetError(0, DNFP_TREE_ERR, MPM_ERROR);
    *ptr = reserved;
    return 0;
}

KXX_CODE dnfp__GetPtrFromHandle(const char* text, MDA_PTR* ptr) {
    *ptr = 0;
    if (std::strtoull(text, nullptr, 16) == 0) return 0;
    return dnfp__PtrOfHandle(text, ptr);
}
