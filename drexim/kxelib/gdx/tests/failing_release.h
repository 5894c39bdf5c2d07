#pragma once
// Releases of the component that fail at the n-th call, after the store has released the entity:
// every step of a routine that reads an entity can be made to fail so, one after the other.
#include <set>

#include "kxelib/gdx/gdx_kernel_int.h"

inline int gdx_test_releases = 0, gdx_test_fail_release_at = 0, gdx_test_dangling = 0;

inline KXX_CODE FailNthRelease(int options, MDA_PTR ptr) {
    const KXX_CODE rc = mda_UnlockEntity(options, ptr);
    return ++gdx_test_releases == gdx_test_fail_release_at ? MDA_INVALID_PTR : rc;
}

// While in scope the n-th release fails; Reached() tells whether the call came that far.
struct FailingRelease {
    explicit FailingRelease(int n) {
        gdx_test_releases = 0, gdx_test_fail_release_at = n;
        gdx__Unlock = FailNthRelease;
    }
    ~FailingRelease() { gdx__Unlock = mda_UnlockEntity; }
    FailingRelease(const FailingRelease&) = delete;
    FailingRelease& operator=(const FailingRelease&) = delete;
    static bool Reached() { return gdx_test_releases >= gdx_test_fail_release_at; }
};

// Every live entity of a model by handle: a failure that deletes one entity and leaves another
// behind changes it although the count stays.
inline std::set<MDA_PTR> LiveEntities(int model) {
    MDA_MODEL_INFO info{};
    if (mda_GetModelInfo(model, &info) != 0) return {};
    std::set<MDA_PTR> live;
    for (std::uint32_t n = 1; live.size() < std::size_t(info.entity_count) && n < 1u << 24; ++n)
        if (mda_IsValidDbptr(mda_MakePtr(model, n))) live.insert(mda_MakePtr(model, n));
    return live;
}

// The references held by the live entities of a model that name no live entity of a geometry
// model: what a deletion on a failure path must never leave.
inline KXX_CODE CountDanglingRefs(void*, MDA_COUNT count, int code, void* address,
                                  const DDF_FIELD*) {
    if (code == MDA_WALK_SUBENT) return KXX_STATUS_SKIP;
    if (code != DDF_PTR || count < 1 || address == nullptr) return 0;
    const auto* refs = static_cast<const MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i)
        if (refs[i] != 0 && gdx__IsGdxModel(mda_PtrModel(refs[i])) && !mda_IsValidDbptr(refs[i]))
            ++gdx_test_dangling;
    return 0;
}
inline int DanglingRefs(int model) {
    gdx_test_dangling = 0;
    for (const MDA_PTR p : LiveEntities(model)) {
        void* e = nullptr;
        if (mda_LockEntity(0, p, &e) != 0) {
            ++gdx_test_dangling;
            continue;
        }
        mda_TraverseEntity(0, e, CountDanglingRefs);
        mda_UnlockEntity(0, p);
    }
    return gdx_test_dangling;
}
