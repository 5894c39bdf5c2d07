// One kit handle per neutral entity for the whole write, given out at its first use.
#include <array>
#include <memory>
#include <new>
#include <vector>

#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/otm/otm.h"

namespace {
// The handles of the entities asked for again and again (layers, line types, blocks of the
// inserts), kept here: every entity asks for its layer and line type.
struct Kept {
    MDA_PTR ptr;
    AdHandle handle;
};
std::array<Kept, 64> g_kept{};
Kept& Slot(MDA_PTR ptr) { return g_kept[(ptr * 2654435761u) >> 26]; }
// The entities of one model are numbered from 1 on, as many as its directory has room for: the
// handles of the first model met, the one written, are kept by number (8 bytes an entity, no search and no node of
// the tree per entity), those of any other model in the entity-handle tree. A handle kept by
// number is never null; it is kept itself, its text converting back to the same handle.
struct Entered {
    // Pages of handles by number, each made at its first use: the room follows the numbers met,
    // not twice the highest of them.
    static constexpr std::uint32_t kPage = 4096;
    int model = -1;
    std::vector<std::unique_ptr<AdHandle[]>> pages;

    bool find(MDA_PTR ptr, AdHandle* out) const {
        if (mda_PtrModel(ptr) == model) {
            const std::uint32_t n = mda_PtrNumber(ptr);
            if (n / kPage >= pages.size() || !pages[n / kPage]) return false;
            const AdHandle& h = pages[n / kPage][n % kPage];
            if (h.null()) return false;
            *out = h;
            return true;
        }
        if (dnff__EntHandleTree == nullptr) return false;
        DNFF_PTR_NODE node{};
        node.ptr = ptr;
        const auto* found = static_cast<const DNFF_PTR_NODE*>(otm_GetObject(OTM_QUIET, dnff__EntHandleTree, &node));
        if (found == nullptr) return false;
        adAsciiObjhandleToBinary(found->text, out);
        return true;
    }
    // False when the memory for it cannot be had.
    bool put(MDA_PTR ptr, const AdHandle& h) noexcept {
        if (model < 0) model = mda_PtrModel(ptr);
        if (mda_PtrModel(ptr) != model) {
            if (dnff__EntHandleTree == nullptr) return false;
            DNFF_PTR_NODE node{};
            node.ptr = ptr;
            adBinaryObjhandleToAscii(&h, node.text);
            // One search finds the node or puts it in place; a node found takes the new handle.
            auto* at = static_cast<DNFF_PTR_NODE*>(otm_AddObject(0, dnff__EntHandleTree, &node));
            if (at == nullptr) return false;
            *at = node;
            return true;
        }
        try {
            const std::uint32_t n = mda_PtrNumber(ptr);
            if (n / kPage >= pages.size()) pages.resize(n / kPage + 1);
            if (!pages[n / kPage]) pages[n / kPage] = std::make_unique<AdHandle[]>(kPage);
            pages[n / kPage][n % kPage] = h;
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
};
Entered g_entered;
}  // namespace

void dnff__ForgetHandles() {
    g_kept.fill(Kept{});
    g_entered = Entered{};
}

void dnff__EnterHandle(MDA_PTR ptr, const AdHandle& h) {
    if (!g_entered.put(ptr, h)) return;
    if (Kept& kept = Slot(ptr); kept.ptr == ptr) kept = Kept{};
}

bool dnff__FindHandle(MDA_PTR ptr, AdHandle* handle) { return g_entered.find(ptr, handle); }

KXX_CODE dnff__GetObjhandleFromPtr(MDA_PTR ptr, AdHandle* handle, bool* fresh) {
    *handle = AdHandle{};
    if (fresh != nullptr) *fresh = false;
    if (ptr == 0) {
        *handle = dnff__ZeroHandle;
        return 0;
    }
    Kept& kept = Slot(ptr);
    if (kept.ptr == ptr) {
        *handle = kept.handle;
        return 0;
    }
    if (g_entered.find(ptr, handle)) {
        kept = Kept{ptr, *handle};
        return 0;
    }
    adGenerateObjhandle(dnff_g.dwg, handle);
    dnfp__CheckKit();
    if (!g_entered.put(ptr, *handle)) return mpm__SetError(0, DNFF_TREE_ERR, MPM_ERROR);
    if (fresh != nullptr) *fresh = true;
    return 0;
}
