#pragma once
// Releases of the component that fail at the n-th call, after the store has released the entity:
// every step of a routine that reads an entity can be made to fail so, one after the other.
#include <set>

#include "kxelib/gdx/gdx_kernel_int.h"

inline int gdx_test_releases = 0, gdx_test_fail_release_at = 0;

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
