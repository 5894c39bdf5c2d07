#include <map>
#include <set>
#include <string>
#include <vector>

#include "kxelib/dof/dof_int.h"
#include "kxelib/dof/tests/write_limit.h"
#include "store_fixture.h"

namespace {
KXX_CODE NoOpWriteFailure(void*, MDA_COUNT, int, void*, const DDF_FIELD*) {
    return 0;
}

// Blocks of a model's paging file that are neither free nor the image of a live entity. The
// heap is walked block by block from offset 0; it must end exactly at the file's end offset.
int LeakedBlocks(int model) {
    const MDA_MODEL& m = mda__Model[model];
    DOF_HANDLE* file = m.paging;
    std::set<std::int32_t> live;
    for (std::int32_t n = 1; n < m.next_number; ++n) {
        const MDA_DIR_ENTRY* e = mda__Entry(m, static_cast<std::uint32_t>(n));
        if (!(e->status & (MDA_DELETED | MDA_RESERVED)) && e->Dloc != kMdaNotWritten)
            live.insert(static_cast<std::int32_t>(e->Dloc));
    }
    std::map<std::int32_t, std::int32_t> free;  // header offset -> capacity
    const DOF_FREELIST& general = file->lists[file->last_list];
    for (std::int32_t s = general.free_head; s >= 0; s = general.slots[s].next)
        free[general.slots[s].offset] = general.slots[s].capacity;
    int leaked = 0;
    std::int32_t at = 0;
    while (at < file->end) {
        std::int32_t capacity = 0;
        if (auto f = free.find(at); f != free.end()) {
            capacity = f->second;
        } else {
            DOF_BLOCKHDR header{};
            EXPECT_EQ(dof_ReadWrite(0, file, kDofBlockHdr, at, &header), 0);
            capacity = header.capacity;
            if (live.count(at + kDofBlockHdr) == 0) ++leaked;
        }
        if (capacity <= 0) {
            ADD_FAILURE() << "no block at offset " << at;
            return -1;
        }
        at += kDofBlockHdr + capacity;
    }
    EXPECT_EQ(at, file->end);
    return leaked;
}

// A point's tag, read under a lock; `unlocked` is what its unlock is to return.
std::int32_t Tag(MDA_PTR p, KXX_CODE unlocked = 0) {
    void* e = nullptr;
    EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
    if (e == nullptr) return -1;
    const std::int32_t tag = static_cast<tst::Point*>(e)->tag;
    EXPECT_EQ(mda_UnlockEntity(0, p), unlocked);
    return tag;
}

// Sets a curve of n coefficients whose values derive from `seed`.
void FillCurveWriteFailure(tst::Curve* c, int n, int seed) {
    c->ncoef = n;
    ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE | MDA_WALK_FREE, c, NoOpWriteFailure), 0);
    for (int i = 0; i < 4 * n; ++i) c->coefs[i] = seed + i;
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n + 1; ++k) c->grid[r][k] = seed - r - k * 0.5;
}
void ExpectCurveWriteFailure(const tst::Curve* c, int n, int seed) {
    ASSERT_EQ(c->ncoef, n);
    for (int i = 0; i < 4 * n; ++i) ASSERT_EQ(c->coefs[i], seed + i);
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n + 1; ++k) ASSERT_EQ(c->grid[r][k], seed - r - k * 0.5);
}
}  // namespace

using WriteFailure = StoreTest;

// Entities are created and written until the paging file cannot grow: the limits put the
// failing write at the block header (nothing allocated) or in the data after it (a block
// allocated first), for entities with and without a cache slot.
TEST_F(WriteFailure, EntityWhoseWriteFailedStaysLockableWithItsChange) {
    struct Case {
        int options;
        std::uint64_t limit;
    };
    for (const Case c : {Case{MDA_ALLOC_NOCACHE, 4096}, Case{MDA_ALLOC_NOCACHE, 8192},
                         Case{MDA_ALLOC_NOCACHE, 12288}, Case{0, 4096}, Case{0, 12288}}) {
        SCOPED_TRACE(testing::Message() << "options " << c.options << " limit " << c.limit);
        const int model = NewModel();
        WriteLimit limit(c.limit);
        std::vector<MDA_PTR> written;
        MDA_PTR failed = MDA_NULL_PTR;
        KXX_CODE rc = 0;
        for (int i = 1; i <= 1000 && failed == MDA_NULL_PTR; ++i) {
            void* e = nullptr;
            MDA_PTR p = 0;
            ASSERT_EQ(mda_AllocateEntity2(c.options, model, tst::kPoint, &e, &p), 0);
            static_cast<tst::Point*>(e)->tag = i;
            rc = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
            if (rc != 0) {
                failed = p;
            } else {
                written.push_back(p);
            }
        }
        ASSERT_EQ(rc, DOF_WRITE_ERR);
        const auto tag = static_cast<std::int32_t>(written.size() + 1);

        // Still in memory with its change, and changed again while the file stays full.
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, failed, &e), 0);
        EXPECT_EQ(static_cast<tst::Point*>(e)->tag, tag);
        static_cast<tst::Point*>(e)->tag = -tag;
        EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, failed), DOF_WRITE_ERR);
        EXPECT_EQ(Locks(failed), 0u);
        EXPECT_NE(Entry(failed)->status & MDA_MODIFIED, 0u);

        limit.Lift();
        EXPECT_EQ(LeakedBlocks(model), 0);
        // The next unlock writes it, although this lock changed nothing.
        ASSERT_EQ(mda_LockEntity(0, failed, &e), 0);
        EXPECT_EQ(static_cast<tst::Point*>(e)->tag, -tag);
        ASSERT_EQ(mda_UnlockEntity(0, failed), 0);
        EXPECT_EQ(Entry(failed)->status & MDA_MODIFIED, 0u);
        EXPECT_NE(Entry(failed)->Dloc, kMdaNotWritten);
        if (!(Entry(failed)->status & MDA_INCACHE)) {
            EXPECT_EQ(Entry(failed)->Mloc, nullptr);
        }
        EXPECT_EQ(LeakedBlocks(model), 0);
        ASSERT_EQ(mda__FlushCache(model), 0);
        EXPECT_EQ(Tag(failed), -tag);
        for (std::size_t i = 0; i < written.size(); ++i)
            ASSERT_EQ(Tag(written[i]), static_cast<std::int32_t>(i + 1));
        ASSERT_EQ(mda_FreeModel(0, model), 0);
    }
}

// A grown entity leaves its old block for a new one at the end of the file; when that one
// cannot be written, neither block stays taken and the grown entity is kept in memory.
TEST_F(WriteFailure, GrownEntityThatCannotBeWrittenKeepsNoBlock) {
    const int model = NewModel();
    WriteLimit limit(4096);  // set first, so that no zero pages are written ahead beyond it
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_NOCACHE, model, tst::kCurve, &e, &p), 0);
    FillCurveWriteFailure(static_cast<tst::Curve*>(e), 1, 10);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);

    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
    FillCurveWriteFailure(static_cast<tst::Curve*>(e), 20, 30);
    EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), DOF_WRITE_ERR);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    ExpectCurveWriteFailure(static_cast<tst::Curve*>(e), 20, 30);
    EXPECT_EQ(mda_UnlockEntity(0, p), DOF_WRITE_ERR);

    limit.Lift();
    EXPECT_EQ(LeakedBlocks(model), 0);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    EXPECT_EQ(Entry(p)->Mloc, nullptr);
    EXPECT_EQ(LeakedBlocks(model), 0);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    ExpectCurveWriteFailure(static_cast<tst::Curve*>(e), 20, 30);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

// Creation that writes at once, with and without a cache slot: the entity is in its model
// although the write failed, lockable, deletable, and written by its next unlock.
TEST_F(WriteFailure, EntityWrittenAtCreationIsKeptWhenTheWriteFails) {
    const int model = NewModel();
    WriteLimit limit(0);
    void* e = nullptr;
    ASSERT_EQ(mda_MallocEntity2(0, model, tst::kPoint, &e), 0);
    static_cast<tst::Point*>(e)->tag = 41;
    MDA_PTR created = 0;
    EXPECT_EQ(mda_CreateEntity(0, e, &created), DOF_WRITE_ERR);
    MDA_PTR allocated = 0;
    EXPECT_EQ(
        mda_AllocateEntity2(MDA_ALLOC_WRITE | MDA_DEFAULTS, model, tst::kPoint, &e, &allocated),
        DOF_WRITE_ERR);
    MDA_PTR dropped = 0;
    EXPECT_EQ(mda_AllocateEntity2(MDA_ALLOC_WRITE, model, tst::kPoint, &e, &dropped),
              DOF_WRITE_ERR);
    EXPECT_EQ(Tag(created, DOF_WRITE_ERR), 41);
    EXPECT_EQ(Tag(allocated, DOF_WRITE_ERR), 7);  // its default
    ASSERT_EQ(mda__FreePtr(0, dropped), 0);

    limit.Lift();
    for (MDA_PTR p : {created, allocated}) {
        ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
        ASSERT_EQ(mda_UnlockEntity(0, p), 0);
        EXPECT_EQ(Entry(p)->status & MDA_MODIFIED, 0u);
        EXPECT_NE(Entry(p)->Dloc, kMdaNotWritten);
    }
    ASSERT_EQ(mda__FlushCache(model), 0);
    EXPECT_EQ(Tag(created), 41);
    EXPECT_EQ(Tag(allocated), 7);
    EXPECT_EQ(LeakedBlocks(model), 0);
}

// A cached entity whose write failed keeps its slot while its eviction cannot write it either;
// once the file can grow, the eviction writes it.
TEST_F(WriteFailure, CachedEntityIsWrittenWhenEvictedOnceTheFileCanGrow) {
    const int model = NewModel();
    WriteLimit limit(0);
    void* e = nullptr;
    MDA_PTR pending = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, model, tst::kPoint, &e, &pending), 0);
    static_cast<tst::Point*>(e)->tag = 5;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, pending), DOF_WRITE_ERR);
    ASSERT_NE(Entry(pending)->status & MDA_INCACHE, 0u);

    // Locked entities fill the other slots; the next ones can only take the pending one's.
    std::vector<MDA_PTR> others;
    for (int i = 0; i < kMdaCacheSize + 2; ++i) {
        MDA_PTR p = 0;
        ASSERT_EQ(mda_AllocateEntity2(0, model, tst::kPoint, &e, &p), 0);
        static_cast<tst::Point*>(e)->tag = 100 + i;
        others.push_back(p);
    }
    EXPECT_NE(Entry(pending)->status & MDA_INCACHE, 0u);
    EXPECT_NE(Entry(pending)->status & MDA_MODIFIED, 0u);
    EXPECT_EQ(Tag(pending, DOF_WRITE_ERR), 5);

    limit.Lift();
    for (MDA_PTR p : others) ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    for (int i = 0; i < kMdaCacheSize && (Entry(pending)->status & MDA_INCACHE); ++i) {
        MDA_PTR p = 0;
        ASSERT_EQ(mda_AllocateEntity2(0, model, tst::kPoint, &e, &p), 0);
        others.push_back(p);
    }
    EXPECT_EQ(Entry(pending)->status & (MDA_INCACHE | MDA_MODIFIED), 0u);
    EXPECT_EQ(Entry(pending)->Mloc, nullptr);
    EXPECT_EQ(Tag(pending), 5);
    for (int i = 0; i < kMdaCacheSize + 2; ++i) EXPECT_EQ(Tag(others[i]), 100 + i);
}

// The saved model file: a save that cannot write its file, whole or after its first line,
// fails; a save once the files can grow also writes an entity whose page write had failed.
TEST_F(WriteFailure, SavedModelFileThatCannotBeWrittenFailsTheSave) {
    const int memory = NewModel(MDA_MEMORY_ONLY);
    std::vector<MDA_PTR> ptrs;
    for (int i = 0; i < 20; ++i) {
        void* e = nullptr;
        MDA_PTR p = 0;
        ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, memory, tst::kPoint, &e, &p), 0);
        static_cast<tst::Point*>(e)->tag = i;
        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
        ptrs.push_back(p);
    }
    const std::string file = tmp_ + "/saved";
    for (std::uint64_t bytes : {0, 40, 600}) {
        SCOPED_TRACE(bytes);
        WriteLimit limit(bytes);
        EXPECT_NE(mda_SaveModel(MDA_SM_OVERWRITE, file.c_str(), 1, &memory), 0);
        EXPECT_NE(mda_SaveEntities(MDA_SM_OVERWRITE, file.c_str(), 20, ptrs.data()), 0);
    }
    EXPECT_EQ(mda_SaveModel(MDA_SM_OVERWRITE, file.c_str(), 1, &memory), 0);

    const int paged = NewModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_NOCACHE, paged, tst::kPoint, &e, &p), 0);
    static_cast<tst::Point*>(e)->tag = 77;
    {
        WriteLimit limit(0);
        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), DOF_WRITE_ERR);
    }
    EXPECT_EQ(mda_SaveModel(MDA_SM_OVERWRITE, file.c_str(), 1, &paged), 0);
    EXPECT_EQ(Entry(p)->status & MDA_MODIFIED, 0u);
    EXPECT_EQ(Entry(p)->Mloc, nullptr);
    EXPECT_EQ(Tag(p), 77);
    EXPECT_EQ(LeakedBlocks(paged), 0);
}
