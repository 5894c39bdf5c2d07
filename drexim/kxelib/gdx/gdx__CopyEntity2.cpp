#include <unordered_map>
#include <utility>
#include <vector>

#include "kxelib/gdx/gdx_int.h"

namespace {
using GdxCopyMap = std::unordered_map<MDA_PTR, MDA_PTR>;

// Reference slots of the entity being walked: first element and element count.
std::vector<std::pair<MDA_PTR*, MDA_COUNT>>* gdx__CopyRefSlots = nullptr;
// Copies made so far in the outermost copy under way.
GdxCopyMap* gdx__CopyDone = nullptr;

KXX_CODE gdx__CollectRefSlots(void* /*entity*/, MDA_COUNT count, int code, void* address,
                              const DDF_FIELD* /*field*/) {
    if (code == DDF_PTR && count > 0 && address != nullptr)
        gdx__CopyRefSlots->emplace_back(static_cast<MDA_PTR*>(address), count);
    return code == MDA_WALK_SUBENT ? KXX_STATUS_SKIP : 0;
}

KXX_CODE gdx__CopyGraph(int model, GDX_COPY_RULE rule, void* source, void** copy);

// The copy of one referenced entity: the rule's, one made earlier, or a new one entered in the
// model. References into a model of another dictionary are kept as they are.
KXX_CODE gdx__CopyChild(int model, GDX_COPY_RULE rule, MDA_PTR child, MDA_PTR* result) {
    *result = child;
    const int child_model = mda_PtrModel(child);
    MDA_MODEL_INFO from{}, to{};
    if (mda_GetModelInfo(child_model, &from) != 0 || mda_GetModelInfo(model, &to) != 0 ||
        from.ddf != to.ddf)
        return 0;
    if (rule != nullptr && rule(child, result) == 0) return 0;
    if (const auto hit = gdx__CopyDone->find(child); hit != gdx__CopyDone->end()) {
        *result = hit->second;
        return 0;
    }
    void* memory = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, child, &memory)) return rc;
    void* duplicate = nullptr;
    KXX_CODE rc = gdx__CopyGraph(model, rule, memory, &duplicate);
    mda_UnlockEntity(0, child);
    if (rc == 0) rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, duplicate, result);
    if (rc != 0) {
        if (duplicate != nullptr) gdx_FreeEntity(0, duplicate);
        *result = child;
        return rc;
    }
    gdx__CopyDone->emplace(child, *result);
    return 0;
}

KXX_CODE gdx__CopyGraph(int model, GDX_COPY_RULE rule, void* source, void** copy) {
    *copy = nullptr;
    void* duplicate = nullptr;
    if (const KXX_CODE rc = mda_DuplicateEntity2(0, model, source, &duplicate)) return rc;
    std::vector<std::pair<MDA_PTR*, MDA_COUNT>> slots;
    auto* const outer_slots = gdx__CopyRefSlots;
    gdx__CopyRefSlots = &slots;
    const KXX_CODE walked = mda_TraverseEntity(0, duplicate, gdx__CollectRefSlots);
    gdx__CopyRefSlots = outer_slots;
    if (walked != 0) {
        mda_FreeEntity(0, duplicate);
        return walked;
    }
    // Until a slot is redirected it still names the source's child: clear the rest on failure
    // so that freeing the copy leaves the source's children alone.
    for (std::size_t s = 0; s < slots.size(); ++s) {
        for (MDA_COUNT i = 0; i < slots[s].second; ++i) {
            MDA_PTR& slot = slots[s].first[i];
            if (slot == 0) continue;
            if (const KXX_CODE rc = gdx__CopyChild(model, rule, slot, &slot)) {
                for (std::size_t r = s; r < slots.size(); ++r)
                    for (MDA_COUNT j = r == s ? i : 0; j < slots[r].second; ++j)
                        slots[r].first[j] = 0;
                gdx_FreeEntity(0, duplicate);
                return rc;
            }
        }
    }
    *copy = duplicate;
    return 0;
}
}  // namespace

KXX_CODE gdx__CopyEntity2(int options, int model, GDX_COPY_RULE rule, void* source, void** copy) {
    GdxCopyMap done;
    GdxCopyMap* const outer = gdx__CopyDone;
    if (!(options & GDX_COPY_CONTINUE) || outer == nullptr) gdx__CopyDone = &done;
    const KXX_CODE rc = gdx__CopyGraph(model, rule, source, copy);
    gdx__CopyDone = outer;
    return rc;
}

// The copies already made by the copy under way, for a copy rule that shares them.
MDA_PTR gdx__CopiedEntity(MDA_PTR source) {
    if (gdx__CopyDone == nullptr) return 0;
    const auto hit = gdx__CopyDone->find(source);
    return hit != gdx__CopyDone->end() ? hit->second : 0;
}
void gdx__RecordCopiedEntity(MDA_PTR source, MDA_PTR copy) {
    if (gdx__CopyDone != nullptr) gdx__CopyDone->emplace(source, copy);
}
