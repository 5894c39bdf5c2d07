#include <vector>

#include "kxelib/dof/tests/write_limit.h"
#include "store_fixture.h"

namespace {
KXX_CODE NoOpWriteFailureInPlace(void*, MDA_COUNT, int, void*, const DDF_FIELD*) {
    return 0;
}
void FillCurveWriteFailureInPlace(tst::Curve* c, int n, int seed) {
    c->ncoef = n;
    ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE | MDA_WALK_FREE, c, NoOpWriteFailureInPlace), 0);
    for (int i = 0; i < 4 * n; ++i) c->coefs[i] = seed + i;
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n + 1; ++k) c->grid[r][k] = seed - r - k * 0.5;
}
void ExpectCurveWriteFailureInPlace(const tst::Curve* c, int n, int seed) {
    ASSERT_EQ(c->ncoef, n);
    for (int i = 0; i < 4 * n; ++i) ASSERT_EQ(c->coefs[i], seed + i);
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n + 1; ++k) ASSERT_EQ(c->grid[r][k], seed - r - k * 0.5);
}
}  // namespace

using WriteFailureInPlace = StoreTest;

// An entity of several pages rewritten in place through one page buffer: the write-back of a
// page it fills fails half-way through the entity. The entity stays in memory with its change
// and, once the file can be written, the next unlock writes it whole; the entities around it
// keep theirs.
TEST_F(WriteFailureInPlace, EntityHalfWrittenInPlaceIsWrittenWholeLater) {
    const int model = NewModel(0, false, 1, 4096);
    constexpr int kN = 30;
    std::vector<MDA_PTR> curves;
    for (int i = 0; i < 3; ++i) {
        void* e = nullptr;
        MDA_PTR p = 0;
        ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_NOCACHE, model, tst::kCurve, &e, &p), 0);
        FillCurveWriteFailureInPlace(static_cast<tst::Curve*>(e), kN, 100 * i);
        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
        curves.push_back(p);
    }
    const MDA_PTR middle = curves[1];
    const std::intptr_t at = Entry(middle)->Dloc;
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, middle, &e), 0);
    FillCurveWriteFailureInPlace(static_cast<tst::Curve*>(e), kN, 7000);
    {
        // Pages from the middle entity's second one on cannot be written back.
        WriteLimit limit((static_cast<std::uint64_t>(at) / 4096 + 1) * 4096);
        EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, middle), DOF_WRITE_ERR);
        EXPECT_NE(Entry(middle)->status & MDA_MODIFIED, 0u);
        ASSERT_EQ(mda_LockEntity(0, middle, &e), 0);
        ExpectCurveWriteFailureInPlace(static_cast<tst::Curve*>(e), kN, 7000);
        EXPECT_EQ(mda_UnlockEntity(0, middle), DOF_WRITE_ERR);
    }
    ASSERT_EQ(mda_LockEntity(0, middle, &e), 0);
    ASSERT_EQ(mda_UnlockEntity(0, middle), 0);
    EXPECT_EQ(Entry(middle)->Dloc, at);
    EXPECT_EQ(Entry(middle)->Mloc, nullptr);
    ASSERT_EQ(mda__FlushCache(model), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(mda_LockEntity(0, curves[i], &e), 0);
        ExpectCurveWriteFailureInPlace(static_cast<tst::Curve*>(e), kN, i == 1 ? 7000 : 100 * i);
        ASSERT_EQ(mda_UnlockEntity(0, curves[i]), 0);
    }
}
