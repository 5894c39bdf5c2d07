// One kit handle per neutral entity for the whole write, given out at its first use.
#include <array>

#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

namespace {
// The handles of the entities asked for again and again (layers, line types, blocks of the
// inserts), found in the tree once and kept here: every entity asks for its layer and line type.
struct Kept {
    MDA_PTR ptr;
    AdHandle handle;
};
std::array<Kept, 64> g_kept{};
Kept& Slot(MDA_PTR ptr) { return g_kept[(ptr * 2654435761u) >> 26]; }
}  // namespace

void dnff__ForgetHandles() { g_kept.fill(Kept{}); }

KXX_CODE dnff__GetObjhandleFromPtr(MDA_PTR ptr, AdHandle* handle) {
    *handle = AdHandle{};
    if (ptr == 0) {
        *handle = dnff__ZeroHandle;
        return 0;
    }
    Kept& kept = Slot(ptr);
    if (kept.ptr == ptr) {
        *handle = kept.handle;
        return 0;
    }
    DNFF_PTR_NODE node{};
    node.ptr = ptr;
    if (auto* found = static_cast<DNFF_PTR_NODE*>(otm_GetObject(1, dnff__EntHandleTree, &node))) {
        adAsciiObjhandleToBinary(found->text, handle);
        kept = Kept{ptr, *handle};
        return 0;
    }
    adGenerateObjhandle(dnff_g.dwg, handle);
    dnfp__CheckKit();
    adBinaryObjhandleToAscii(handle, node.text);
    if (otm_AddObject(0, dnff__EntHandleTree, &node) == nullptr)
        return mpm__SetError(0, DNFF_TREE_ERR, MPM_ERROR);
    return 0;
}
