#include <cstring>
#include <string>

#include "store_fixture.h"

using SpareBlocks = StoreTest;

// An entity freed twice: the second free is refused, and its block, kept for reuse, is handed
// out once only.
TEST_F(SpareBlocks, EntityFreedTwiceIsRefusedAndItsBlockHandedOutOnce) {
    if (kMdaSpareBlocks == 0) GTEST_SKIP() << "no spare blocks in this build";
    const int model = NewModel(MDA_MEMORY_ONLY);
    void* a = nullptr;
    ASSERT_EQ(mda_MallocEntity2(0, model, tst::kPoint, &a), 0);
    ASSERT_EQ(mda_FreeEntity(0, a), 0);
    EXPECT_EQ(mda_FreeEntity(0, a), MDA_BAD_MBLOCK);
    void* b = nullptr;
    void* c = nullptr;
    ASSERT_EQ(mda_MallocEntity2(0, model, tst::kPoint, &b), 0);
    ASSERT_EQ(mda_MallocEntity2(0, model, tst::kPoint, &c), 0);
    EXPECT_NE(b, c);
    EXPECT_EQ(mda_FreeEntity(0, b), 0);
    EXPECT_EQ(mda_FreeEntity(0, c), 0);
}

// The working copy of a memory-only entity owns its strings and arrays: changing them in place
// leaves the saved copy as it was unless the unlock keeps the change. With its strings and
// arrays freed, the entity is one block again and is copied as such.
TEST_F(SpareBlocks, WorkingCopyOfAMemoryOnlyEntitySharesNoBlockWithItsSavedCopy) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, model, tst::kCurve, &e, &p), 0);
    auto* c = static_cast<tst::Curve*>(e);
    c->ncoef = 2;
    ASSERT_EQ(mda_Malloc(0, c, 8 * sizeof(double), &c->coefs), 0);
    ASSERT_EQ(mda_Strdup(0, c, "saved", &c->name), 0);
    c->coefs[3] = 3.5;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);

    struct Step {
        int lock;
        int unlock;
    };
    for (const Step s : {Step{0, 0}, Step{MDA_LOCK_WRITE, MDA_UNLOCK_DISCARD}}) {
        ASSERT_EQ(mda_LockEntity(s.lock, p, &e), 0);
        c = static_cast<tst::Curve*>(e);
        ASSERT_NE(c->name, nullptr);
        c->name[0] = 'X';
        c->coefs[3] = -1.0;
        ASSERT_EQ(mda_UnlockEntity(s.unlock, p), 0);
        ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
        c = static_cast<tst::Curve*>(e);
        EXPECT_EQ(std::string(c->name), "saved");
        EXPECT_EQ(c->coefs[3], 3.5);
        ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    }

    // Back to one block: the copy made by the lock then holds no pointer at all.
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
    c = static_cast<tst::Curve*>(e);
    ASSERT_EQ(mda_Free(0, c, c->name), 0);
    ASSERT_EQ(mda_Free(0, c, c->coefs), 0);
    c->name = nullptr;
    c->coefs = nullptr;
    c->ncoef = 0;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    const auto* saved = reinterpret_cast<const MDA_MBLOCK*>(Entry(p)->Dloc - kMBlockHdr);
    ASSERT_EQ(saved->next, nullptr);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    EXPECT_NE(e, reinterpret_cast<void*>(Entry(p)->Dloc));
    EXPECT_EQ(mda__Block(e)->next, nullptr);
    EXPECT_EQ(mda__Block(e)->link, nullptr);
    EXPECT_EQ(static_cast<tst::Curve*>(e)->name, nullptr);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    ASSERT_EQ(mda__FreePtr(0, p), 0);
}
