#include <cstdlib>
#include <cstring>

#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnfp__PtrOfHandle(const char* text, MDA_PTR* ptr) {
    DNFP_HANDLE_NODE node{};
    std::strncpy(node.text, text, sizeof node.text - 1);
    // One search finds the handle or puts it in place: a handle's first mention, most often
    // the item itself, would otherwise search the tree twice. No registered value is 0.
    auto* at = static_cast<DNFP_HANDLE_NODE*>(otm_AddObject(0, dnfp__EntPtrTree, &node));
    if (at == nullptr) return mpm__SetError(0, DNFP_TREE_ERR, MPM_ERROR);
    if (at->value != 0) {
        *ptr = static_cast<MDA_PTR>(at->value);
        return 0;
    }
    MDA_PTR reserved = 0;
    if (KXX_CODE rc = mda_ReserveEntity2(0, mda__CurModelNum, &reserved); rc != 0) {
        otm_RemoveObject(0, dnfp__EntPtrTree, &node);
        return rc;
    }
    at->value = static_cast<std::int32_t>(reserved);
    *ptr = reserved;
    return 0;
}

KXX_CODE dnfp__GetPtrFromHandle(const char* text, MDA_PTR* ptr) {
    *ptr = 0;
    if (std::strtoull(text, nullptr, 16) == 0) return 0;
    return dnfp__PtrOfHandle(text, ptr);
}
