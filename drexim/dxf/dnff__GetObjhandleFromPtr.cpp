// One kit handle per neutral entity for the whole write, given out at its first use.
#include <algorithm>
#include <array>
#include <new>
#include <unordered_map>
#include <vector>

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
// The entity-handle index, by entity handle. The entities of one model are numbered from 1 on,
// as many as its directory has room for: theirs are kept by number (8 bytes an entity, no search
// and no node per entity), those of any other model by handle. A kept handle is never null. The
// handle itself is kept, not its text: the text converts back to the same handle.
struct Entered {
    int model = -1;
    std::vector<AdHandle> by_number;
    std::unordered_map<MDA_PTR, AdHandle> others;

    const AdHandle* find(MDA_PTR ptr) const {
        if (mda_PtrModel(ptr) == model) {
            const std::uint32_t n = mda_PtrNumber(ptr);
            return n < by_number.size() && !by_number[n].null() ? &by_number[n] : nullptr;
        }
        const auto it = others.find(ptr);
        return it != others.end() ? &it->second : nullptr;
    }
    // False when the memory for it cannot be had.
    bool put(MDA_PTR ptr, const AdHandle& h) noexcept try {
        if (model < 0) model = mda_PtrModel(ptr);
        if (mda_PtrModel(ptr) != model) {
            others.insert_or_assign(ptr, h);
            return true;
        }
        const std::uint32_t n = mda_PtrNumber(ptr);
        if (n >= by_number.size()) by_number.resize(std::max<std::size_t>(n + 1, 2 * by_number.size()));
        by_number[n] = h;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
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

bool dnff__FindHandle(MDA_PTR ptr, AdHandle* handle) {
    const AdHandle* found = g_entered.find(ptr);
    if (found != nullptr) *handle = *found;
    return found != nullptr;
}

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
    if (const AdHandle* found = g_entered.find(ptr)) {
        *handle = *found;
        kept = Kept{ptr, *handle};
        return 0;
    }
    adGenerateObjhandle(dnff_g.dwg, handle);
    dnfp__CheckKit();
    if (!g_entered.put(ptr, *handle)) return mpm__SetError(0, DNFF_TREE_ERR, MPM_ERROR);
    if (fresh != nullptr) *fresh = true;
    return 0;
}
