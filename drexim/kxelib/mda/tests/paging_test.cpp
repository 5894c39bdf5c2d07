#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "kxelib/dof/dof_int.h"
#include "store_fixture.h"

namespace {
KXX_CODE NoOp(void*, MDA_COUNT, int, void*, const DDF_FIELD*) {
    return 0;
}

// Fills a curve of n coefficients (n rows of the grid) whose values derive from `seed`.
void FillCurve(tst::Curve* c, int n, int seed) {
    c->ncoef = n;
    ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE | MDA_WALK_FREE, c, NoOp), 0);
    for (int i = 0; i < 4 * n; ++i) c->coefs[i] = seed * 1000.0 + i;
    for (int r = 0; r < n; ++r) {
        c->refs[r] = static_cast<MDA_PTR>(seed + r);
        for (int k = 0; k < n + 1; ++k) c->grid[r][k] = seed + r * 0.5 + k * 0.25;
    }
    if (c->name != nullptr) mda_Free(0, c, c->name);
    const std::string name = "curve-" + std::to_string(seed);
    ASSERT_EQ(mda_Strdup(0, c, name.c_str(), &c->name), 0);
    std::snprintf(c->label, sizeof c->label, "L%d", seed % 1000);
}

void ExpectCurve(const tst::Curve* c, int n, int seed) {
    ASSERT_EQ(c->ncoef, n);
    ASSERT_EQ(c->order, n + 1);
    for (int i = 0; i < 4 * n; ++i) ASSERT_EQ(c->coefs[i], seed * 1000.0 + i);
    for (int r = 0; r < n; ++r) {
        ASSERT_EQ(c->refs[r], static_cast<MDA_PTR>(seed + r));
        for (int k = 0; k < n + 1; ++k) ASSERT_EQ(c->grid[r][k], seed + r * 0.5 + k * 0.25);
    }
    EXPECT_EQ(std::string(c->name), "curve-" + std::to_string(seed));
    EXPECT_EQ(std::string(c->label), "L" + std::to_string(seed % 1000));
}
// A written curve of n coefficients, not cached, so that its next lock reads the paging file.
MDA_PTR NewCurve(int model, int n, int seed) {
    void* e = nullptr;
    MDA_PTR p = 0;
    EXPECT_EQ(mda_AllocateEntity2(MDA_DEFAULTS | MDA_ALLOC_NOCACHE, model, tst::kCurve, &e, &p), 0);
    FillCurve(static_cast<tst::Curve*>(e), n, seed);
    EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    return p;
}
}  // namespace

using Paging = StoreTest;

// Far more entities than the cache and the page buffers hold: every one is written to the
// paging file, changed, written again and read back with its blocks relinked.
TEST_F(Paging, ManyEntitiesRoundTripThroughThePagingFile) {
    const int model = NewModel(0, false, 4, 4096);
    constexpr int kCount = 600;
    std::vector<MDA_PTR> ptrs;
    for (int i = 0; i < kCount; ++i) {
        void* e = nullptr;
        MDA_PTR p = 0;
        ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, model, tst::kCurve, &e, &p), 0);
        FillCurve(static_cast<tst::Curve*>(e), 1 + i % 5, i);
        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
        ptrs.push_back(p);
    }
    int in_memory = 0;
    for (MDA_PTR p : ptrs) in_memory += Entry(p)->Mloc != nullptr ? 1 : 0;
    EXPECT_LE(in_memory, kMdaCacheSize);
    for (int i = 0; i < kCount; ++i) {
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, ptrs[i], &e), 0);
        auto* c = static_cast<tst::Curve*>(e);
        ExpectCurve(c, 1 + i % 5, i);
        FillCurve(c, 1 + (i + 2) % 5, i + 7);  // grows some, shrinks others
        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptrs[i]), 0);
    }
    int cached = 0;
    for (int i = kCount - 1; i >= 0; --i) {
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, ptrs[i], &e), 0);
        ExpectCurve(static_cast<tst::Curve*>(e), 1 + (i + 2) % 5, i + 7);
        ASSERT_EQ(mda_UnlockEntity(0, ptrs[i]), 0);
    }
    for (MDA_PTR p : ptrs) cached += (Entry(p)->status & MDA_INCACHE) ? 1 : 0;
    EXPECT_EQ(cached, kMdaCacheSize);
}

// Chains around and beyond the table a write or read keeps in its frame (32 blocks): 2 + n
// blocks, the pointers to n of them held by one block of the chain, are written and read back
// relinked.
TEST_F(Paging, AChainOfManyBlocksPagesOutAndIn) {
    const int model = NewModel();
    for (const int kBlocks : {30, 31, 40}) {
        SCOPED_TRACE(kBlocks);
        void* e = nullptr;
        MDA_PTR p = 0;
        ASSERT_EQ(
            mda_AllocateEntity2(MDA_DEFAULTS | MDA_ALLOC_NOCACHE, model, tst::kCurve, &e, &p), 0);
        auto* c = static_cast<tst::Curve*>(e);
        ASSERT_EQ(mda_Malloc(0, c, kBlocks * sizeof(void*), &c->name), 0);
        auto** slots = reinterpret_cast<std::int64_t**>(c->name);
        for (int i = 0; i < kBlocks; ++i) {
            ASSERT_EQ(mda_Malloc(0, c, sizeof(std::int64_t), &slots[i]), 0);
            *slots[i] = 1000 + i;
        }
        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
        ASSERT_EQ(Entry(p)->Mloc, nullptr);

        ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
        c = static_cast<tst::Curve*>(e);
        slots = reinterpret_cast<std::int64_t**>(c->name);
        int blocks = 0;
        for (MDA_MBLOCK* b = mda__Block(e); b != nullptr; b = b->next) ++blocks;
        EXPECT_EQ(blocks, kBlocks + 2);
        for (int i = 0; i < kBlocks; ++i) EXPECT_EQ(*slots[i], 1000 + i) << i;
        ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    }
}

TEST_F(Paging, ArrayIndexTablesFollowTheBlockAfterARead) {
    const int model = NewModel();
    const MDA_PTR p = NewCurve(model, 3, 42);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    auto* c = static_cast<tst::Curve*>(e);
    MDA_MBLOCK* grid = mda__BlockOf(c->grid, true);
    const auto* hdr = mda__ArrayHdr(grid);
    EXPECT_EQ(hdr->self, hdr);
    for (int r = 0; r < 3; ++r) {
        auto* row = reinterpret_cast<unsigned char*>(c->grid[r]);
        EXPECT_EQ(row, reinterpret_cast<const unsigned char*>(hdr) + hdr->dataoff + r * 4 * 8);
    }
    ExpectCurve(c, 3, 42);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

TEST_F(Paging, GrownEntityMovesShrunkEntityStaysInPlace) {
    const int model = NewModel();
    const MDA_PTR p = NewCurve(model, 2, 1);
    void* e = nullptr;
    const std::intptr_t first = Entry(p)->Dloc;

    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
    FillCurve(static_cast<tst::Curve*>(e), 1, 2);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    EXPECT_EQ(Entry(p)->Dloc, first);

    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
    FillCurve(static_cast<tst::Curve*>(e), 9, 3);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    EXPECT_NE(Entry(p)->Dloc, first);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    ExpectCurve(static_cast<tst::Curve*>(e), 9, 3);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

TEST_F(Paging, DamagedImageIsRefusedAndTheEntityStaysPagedOut) {
    const int model = NewModel();
    const MDA_PTR p = NewCurve(model, 2, 5);
    void* e = nullptr;
    const auto at = static_cast<std::int32_t>(Entry(p)->Dloc);
    DOF_HANDLE* file = mda__Model[model].paging;

    // Each damage in turn: bad magic, next-block offsets that lead elsewhere (back, and on past
    // the copy), a stray number.
    struct Damage {
        std::int32_t where;
        std::int64_t value;
    };
    const Damage cases[] = {
        {static_cast<std::int32_t>(offsetof(MDA_MBLOCK, magic)), 0x4B4C4278},
        {static_cast<std::int32_t>(offsetof(MDA_MBLOCK, next)), 8},
        {static_cast<std::int32_t>(offsetof(MDA_MBLOCK, next)), 0x7fff0000},
        {static_cast<std::int32_t>(kMBlockHdr + offsetof(tst::Curve, coefs)), 77},
    };
    for (const Damage& d : cases) {
        // The header lies in the file as it is; the data's words are found in the image.
        const std::int64_t place = d.where < static_cast<std::int32_t>(kMBlockHdr)
                                       ? at + d.where
                                       : ImagePlace(file, at, d.where);
        std::int64_t saved = 0;
        ASSERT_EQ(dof_ReadWrite(0, file, 8, place, &saved), 0);
        std::int64_t bad = d.value;
        ASSERT_EQ(dof_ReadWrite(1, file, d.where == 16 ? 4 : 8, place, &bad), 0);
        EXPECT_EQ(mda_LockEntity(0, p, &e), MDA_BAD_MBLOCK) << d.where;
        EXPECT_EQ(e, nullptr);
        EXPECT_EQ(Locks(p), 0u);
        EXPECT_EQ(Entry(p)->Mloc, nullptr);
        ASSERT_EQ(dof_ReadWrite(1, file, 8, place, &saved), 0);
    }
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    ExpectCurve(static_cast<tst::Curve*>(e), 2, 5);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

// The paging file's header of the entity's block stating a size past the heap: the entity is
// refused rather than read that far, and the file does not grow.
TEST_F(Paging, ABlockSizePastThePagingFileIsRefused) {
    const int model = NewModel();
    const MDA_PTR p = NewCurve(model, 2, 5);
    DOF_HANDLE* file = mda__Model[model].paging;
    const std::int64_t at = Entry(p)->Dloc;
    std::int32_t saved = 0;
    ASSERT_EQ(dof_ReadWrite(0, file, 4, at - kDofBlockHdr, &saved), 0);
    std::int32_t bad = 0x4000000;  // 64 MB
    ASSERT_EQ(dof_ReadWrite(1, file, 4, at - kDofBlockHdr, &bad), 0);
    const std::int32_t pages = file->page_count;
    void* e = nullptr;
    EXPECT_EQ(mda_LockEntity(0, p, &e), DOF_BAD_OFFSET);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(Locks(p), 0u);
    EXPECT_EQ(file->page_count, pages);
    ASSERT_EQ(dof_ReadWrite(1, file, 4, at - kDofBlockHdr, &saved), 0);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    ExpectCurve(static_cast<tst::Curve*>(e), 2, 5);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

TEST_F(Paging, DiscardedChangesReadThePreviousState) {
    const int model = NewModel();
    const MDA_PTR p = NewCurve(model, 2, 10);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
    static_cast<tst::Curve*>(e)->coefs[0] = -1.0;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_DISCARD, p), 0);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    ExpectCurve(static_cast<tst::Curve*>(e), 2, 10);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

TEST_F(Paging, MemoryOnlyModelKeepsChangesOnlyWhenMarkedModified) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    EXPECT_EQ(TempFiles(), 0u);
    const MDA_PTR p = NewCurve(model, 2, 20);
    void* e = nullptr;

    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    static_cast<tst::Curve*>(e)->coefs[1] = 99.0;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    EXPECT_EQ(static_cast<tst::Curve*>(e)->coefs[1], 99.0);
    static_cast<tst::Curve*>(e)->coefs[1] = 5.0;
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    EXPECT_EQ(static_cast<tst::Curve*>(e)->coefs[1], 99.0);
    EXPECT_EQ(std::string(static_cast<tst::Curve*>(e)->name), "curve-20");
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

// An entity of one block: its working copy is a copy of the saved one, which keeps the state
// last unlocked as modified.
TEST_F(Paging, MemoryOnlyModelWorkingCopyOfALoneBlock) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, model, tst::kPoint, &e, &p), 0);
    static_cast<tst::Point*>(e)->tag = 1;
    static_cast<tst::Point*>(e)->xyz[2] = 2.5;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    EXPECT_EQ(Entry(p)->Mloc, nullptr);

    struct Step {
        int lock;
        int unlock;
        std::int32_t set;
        std::int32_t after;
    };
    for (const Step s :
         {Step{0, 0, 2, 1}, Step{0, MDA_UNLOCK_MODIFIED, 3, 3},
          Step{MDA_LOCK_WRITE, MDA_UNLOCK_DISCARD, 4, 3}, Step{MDA_LOCK_WRITE, 0, 5, 5}}) {
        SCOPED_TRACE(s.set);
        ASSERT_EQ(mda_LockEntity(s.lock, p, &e), 0);
        EXPECT_NE(e, reinterpret_cast<void*>(Entry(p)->Dloc));
        auto* point = static_cast<tst::Point*>(e);
        EXPECT_EQ(point->self, p);
        EXPECT_EQ(point->xyz[2], 2.5);
        point->tag = s.set;
        ASSERT_EQ(mda_UnlockEntity(s.unlock, p), 0);
        EXPECT_EQ(Entry(p)->Mloc, nullptr);
        ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
        EXPECT_EQ(static_cast<tst::Point*>(e)->tag, s.after);
        ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    }
    ASSERT_EQ(mda__FreePtr(0, p), 0);
}

// Entities placed past 4 GB in the paging file: their blocks' offsets and the links between
// them are written, read back and rewritten elsewhere whole. The model's file is swapped for a
// sparse one whose heap begins there, so that nothing of its gigabytes is written.
TEST_F(Paging, EntitiesPastFourGigabytesRoundTrip) {
    const int model = NewModel(0, false, 4, 4096);
    MDA_MODEL& m = mda__Model[model];
    ASSERT_NE(m.paging, nullptr);
    constexpr std::int64_t kStart = std::int64_t{5} << 30;
    const std::string name = tmp_ + "/large.dof";
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    struct stat st {};
    const bool sparse = ::ftruncate(fd, std::int64_t{1} << 20) == 0 && ::fstat(fd, &st) == 0 &&
                        st.st_blocks == 0 && ::ftruncate(fd, kStart + (std::int64_t{1} << 20)) == 0;
    ::close(fd);
    if (!sparse) GTEST_SKIP() << "no sparse file of 5 GB in " << tmp_;
    ASSERT_EQ(dof_Close(0, m.paging), 0);
    m.paging = nullptr;
    ASSERT_EQ(dof_Open(DOF_FREELISTS | DOF_READWRITE, name.c_str(), 4, 4096, &m.paging), 0);
    m.paging->end = kStart;

    std::vector<MDA_PTR> ptrs;
    for (int i = 0; i < 3; ++i) ptrs.push_back(NewCurve(model, 5, i));
    for (MDA_PTR p : ptrs) EXPECT_GT(Entry(p)->Dloc, kStart) << p;
    for (int i = 0; i < 3; ++i) {  // the first two are rewritten larger, after the third
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, ptrs[i], &e), 0);
        ExpectCurve(static_cast<tst::Curve*>(e), 5, i);
        if (i < 2) FillCurve(static_cast<tst::Curve*>(e), 9, i + 10);
        ASSERT_EQ(mda_UnlockEntity(i < 2 ? MDA_UNLOCK_MODIFIED : 0, ptrs[i]), 0);
    }
    EXPECT_GT(Entry(ptrs[0])->Dloc, Entry(ptrs[2])->Dloc);
    for (int i = 0; i < kMdaCacheSize + 8; ++i) {  // push the three out of the cache
        void* e = nullptr;
        MDA_PTR p = 0;
        ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, model, tst::kCurve, &e, &p), 0);
        FillCurve(static_cast<tst::Curve*>(e), 2, 100 + i);
        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Entry(ptrs[i])->Mloc, nullptr);
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, ptrs[i], &e), 0);
        ExpectCurve(static_cast<tst::Curve*>(e), i < 2 ? 9 : 5, i < 2 ? i + 10 : i);
        ASSERT_EQ(mda_UnlockEntity(0, ptrs[i]), 0);
    }
    // Deleting one gives its block back to the file's free space at its place.
    const std::int64_t at = Entry(ptrs[2])->Dloc;
    std::int32_t size = 0;
    ASSERT_EQ(dof_GetBlockSize(m.paging, at, &size), 0);
    ASSERT_EQ(mda__FreePtr(0, ptrs[2]), 0);
    const DOF_FREELIST& general = m.paging->lists[m.paging->last_list];
    const auto after = general.index.by_offset.upper_bound(at - kDofBlockHdr);
    ASSERT_NE(after, general.index.by_offset.begin());
    const DOF_SLOT& free = general.slots[static_cast<std::size_t>(std::prev(after)->second)];
    EXPECT_GE(free.offset + kDofBlockHdr + free.capacity, at + size);
}
