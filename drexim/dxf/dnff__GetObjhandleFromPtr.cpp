// One kit handle per neutral entity for the whole write, given out at its first use.
#include <array>
#include <unordered_map>

#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

namespace {
// The handles of the entities asked for again and again (layers, line types, blocks of the
// inserts), kept here: every entity asks for its layer and line type.
struct Kept {
    MDA_PTR ptr;
    AdHandle handle;
};
std::array<Kept, 64> g_kept{};
Kept& Slot(MDA_PTR ptr) { return g_kept[(ptr * 2654435761u) >> 26]; }
// Every node of the entity-handle tree, by entity handle: an entity met for the first time is
// told from one met before without a search of the tree, which grows by one node per entity.
std::unordered_map<MDA_PTR, AdHandle> g_entered;
}  // namespace

void dnff__ForgetHandles() {
    g_kept.fill(Kept{});
    g_entered.clear();
}

void dnff__EnterHandle(MDA_PTR ptr, const AdHandle& h) {
    DNFF_PTR_NODE node{};
    node.ptr = ptr;
    adBinaryObjhandleToAscii(&h, node.text);
    if (auto* found = static_cast<DNFF_PTR_NODE*>(otm_GetObject(1, dnff__EntHandleTree, &node)))
        *found = node;
    else if (otm_AddObject(0, dnff__EntHandleTree, &node) == nullptr)
        return;
    g_entered.insert_or_assign(ptr, h);
    if (Kept& kept = Slot(ptr); kept.ptr == ptr) kept = Kept{};
}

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
    if (auto found = g_entered.find(ptr); found != g_entered.end()) {
        *handle = found->second;
        kept = Kept{ptr, *handle};
        return 0;
    }
    DNFF_PTR_NODE node{};
    node.ptr = ptr;
    adGenerateObjhandle(dnff_g.dwg, handle);
    dnfp__CheckKit();
    adBinaryObjhandleToAscii(handle, node.text);
    if (otm_AddObject(0, dnff__EntHandleTree, &node) == nullptr)
        return mpm__SetError(0, DNFF_TREE_ERR, MPM_ERROR);
    g_entered.emplace(ptr, *handle);
    return 0;
}
