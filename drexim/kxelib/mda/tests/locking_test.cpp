/*
 * Pins down how locks move an entity between the paging file, memory and the cache. WrittenPoint
 * hands a test an unlocked point that is already in the file; the test locks and unlocks it, then
 * reads the outcome from its entry: the lock count, the status bits and Mloc, which is null while
 * the entity is out of memory.
 */
#include <vector>

#include "store_fixture.h"

using Locking = StoreTest;

namespace {
// The address in e is dropped because MDA_ALLOC_WRITE leaves the entity paged out: callers must
// lock the handle to get one.
MDA_PTR WrittenPoint(int model) {
    void* e = nullptr;
    MDA_PTR p = 0;
    EXPECT_EQ(mda_AllocateEntity2(MDA_ALLOC_WRITE, model, tst::kPoint, &e, &p), 0);
    return p;
}
}  // namespace

TEST_F(Locking, NestedLocksReleaseAtTheLastUnlock) {
    const int model = NewModel();
    const MDA_PTR p = WrittenPoint(model);
    EXPECT_EQ(Entry(p)->Mloc, nullptr);
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(mda_LockEntity(0, p, &a), 0);
    ASSERT_EQ(mda_LockEntity(0, p, &b), 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Locks(p), 2u);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    EXPECT_EQ(Locks(p), 1u);
    EXPECT_TRUE(Entry(p)->status & MDA_RWLOCK);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    EXPECT_EQ(Locks(p), 0u);
    EXPECT_FALSE(Entry(p)->status & MDA_RWLOCK);
    EXPECT_TRUE(Entry(p)->status & MDA_INCACHE);  // read-locked entities stay cached
}

TEST_F(Locking, TheTwoHundredFiftySixthLockIsRefused) {
    const int model = NewModel();
    const MDA_PTR p = WrittenPoint(model);
    void* e = nullptr;
    for (int i = 0; i < 255; ++i) ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    EXPECT_EQ(mda_LockEntity(0, p, &e), MDA_TOO_MANY_LOCKS);
    EXPECT_EQ(Locks(p), 255u);
    // MDA_UNLOCK_COMPLETE takes just one from the count, 255 to 254, yet clears the read-lock bit
    // at once.
    EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_COMPLETE, p), 0);
    EXPECT_EQ(Locks(p), 254u);
    EXPECT_FALSE(Entry(p)->status & MDA_RWLOCK);
}

TEST_F(Locking, WriteLockEndsWrittenAndReleased) {
    const int model = NewModel();
    const MDA_PTR p = WrittenPoint(model);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
    static_cast<tst::Point*>(e)->tag = 11;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    // Unlike a read-locked entity, this one leaves memory on unlock, so the 11 read below has to
    // come from the file.
    EXPECT_EQ(Entry(p)->Mloc, nullptr);
    EXPECT_FALSE(Entry(p)->status & (MDA_INCACHE | MDA_MODIFIED));
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    EXPECT_EQ(static_cast<tst::Point*>(e)->tag, 11);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

TEST_F(Locking, UnlockingWhatIsNotLockedOnlySetsTheRequestedBit) {
    const int model = NewModel();
    const MDA_PTR p = WrittenPoint(model);
    const std::uint32_t before = Entry(p)->status;
    // Returns 0 even with a lock count of zero, and sets MODIFIED although no copy is in memory.
    EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    EXPECT_EQ(Entry(p)->status, before | MDA_MODIFIED);
    EXPECT_EQ(Entry(p)->Mloc, nullptr);
}

TEST_F(Locking, FullCacheLeavesTheNextEntityUncached) {
    const int model = NewModel();
    std::vector<MDA_PTR> held;
    void* e = nullptr;
    for (int i = 0; i < kMdaCacheSize; ++i) {
        held.push_back(WrittenPoint(model));
        ASSERT_EQ(mda_LockEntity(0, held.back(), &e), 0);
        ASSERT_TRUE(Entry(held.back())->status & MDA_INCACHE);
    }
    // The cache is full of locked entities, so this one is locked outside it and leaves memory at
    // its last unlock.
    const MDA_PTR extra = WrittenPoint(model);
    ASSERT_EQ(mda_LockEntity(0, extra, &e), 0);
    EXPECT_FALSE(Entry(extra)->status & MDA_INCACHE);
    ASSERT_EQ(mda_UnlockEntity(0, extra), 0);
    EXPECT_EQ(Entry(extra)->Mloc, nullptr);
    for (MDA_PTR p : held) ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

TEST_F(Locking, BadHandlesAndUnlockedMarks) {
    const int model = NewModel();
    const MDA_PTR p = WrittenPoint(model);
    // Starts non-null so that the check below proves the failed lock cleared it.
    void* e = &e;
    EXPECT_EQ(mda_LockEntity(0, mda_MakePtr(model, 500), &e), MDA_INVALID_PTR);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(mda_UnlockEntity(0, MDA_NULL_PTR), MDA_INVALID_PTR);
    EXPECT_EQ(mda_MarkEntityModified(0, p), MDA_NOT_RWLOCKED);
    EXPECT_EQ(mpm__LastError, MDA_NOT_RWLOCKED);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    // A read lock is enough for marking; the plain unlock then leaves MODIFIED clear.
    EXPECT_EQ(mda_MarkEntityModified(0, p), 0);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    EXPECT_FALSE(Entry(p)->status & MDA_MODIFIED);
}
