/*
 * Checks the blocks that entities are built from: their sizes and zeroing, the reuse of small
 * freed blocks, array layout, and the chain that ties an entity to the blocks it owns. A block
 * allocated with a null owner stands alone, while one allocated for an entity joins its chain and
 * has its address stored in a slot inside that entity. Tests compare the public calls with the
 * block headers and with mda__Spare, the shared room of freed blocks. What one test frees can be
 * handed out again by a later allocation, so tests that need exact spares fill or empty the room
 * first.
 */
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "store_fixture.h"

using MemoryBlocks = StoreTest;

namespace {
// Stands in for an entity: a 64-byte block with no model, used as an array of pointer slots (eight
// with 8-byte pointers, so i runs from 0 to 7). The destructor frees the entity with its whole
// chain, so blocks attached to it need no free of their own.
struct Owner {
    void* entity = nullptr;
    Owner() { EXPECT_EQ(mda_Malloc(0, nullptr, 64, &entity), 0); }
    ~Owner() { mda_FreeEntity(0, entity); }
    void** Slot(int i) { return static_cast<void**>(entity) + i; }
    // Counts the owner's own block too, so an owner with nothing attached gives 1.
    int ChainLength() const {
        int n = 0;
        for (MDA_MBLOCK* b = mda__Block(entity); b != nullptr; b = b->next) ++n;
        return n;
    }
};
}  // namespace

TEST_F(MemoryBlocks, PlainBlockSizeRoundsToFour) {
    void* data = nullptr;
    ASSERT_EQ(mda_Malloc(0, nullptr, 10, &data), 0);
    EXPECT_EQ(mda__Block(data)->size, kMBlockHdr + 12);
    std::size_t size = 0;
    // The size reported is the rounded one, 12 for the 10 bytes asked for, since the header does
    // not keep the request. A null pointer counts as size 0.
    mda_GetArraySize(MDA_GETSIZE_PLAIN, data, &size);
    EXPECT_EQ(size, 12u);
    mda_GetArraySize(MDA_GETSIZE_PLAIN, nullptr, &size);
    EXPECT_EQ(size, 0u);
    mda_Free(0, nullptr, data);
}

// Blocks come zeroed however they are allocated, also when the allocator hands back memory
// just freed and scribbled on: sizes on both sides of the small-block limit.
TEST_F(MemoryBlocks, ReusedMemoryComesBackZeroed) {
    // The third size makes a block exactly at the small-block limit, the fourth one just past it.
    for (const std::size_t size : {std::size_t{4}, std::size_t{48}, kMdaSmallBlock - kMBlockHdr,
                                   kMdaSmallBlock - kMBlockHdr + 4, std::size_t{5000}}) {
        SCOPED_TRACE(size);
        void* data = nullptr;
        ASSERT_EQ(mda_Malloc(0, nullptr, size, &data), 0);
        std::memset(data, 0xA5, size);
        mda_FreeEntity(0, data);
        ASSERT_EQ(mda_Malloc(0, nullptr, size, &data), 0);
        const MDA_MBLOCK* b = mda__Block(data);
        EXPECT_EQ(b->size, mda__BlockSize(size));
        EXPECT_EQ(std::memcmp(b->magic, kMdaMagic, sizeof b->magic), 0);
        EXPECT_EQ(b->next, nullptr);
        EXPECT_EQ(b->link, nullptr);
        EXPECT_EQ(b->spare, 0u);
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Counts over the block's rounded size, so padding bytes after the requested ones must be
        // zero as well.
        EXPECT_EQ(std::count(bytes, bytes + b->size - kMBlockHdr, 0), b->size - kMBlockHdr);
        mda_FreeEntity(0, data);
    }
}

// Small freed blocks wait for reuse only while the library runs.
TEST_F(MemoryBlocks, SpareBlocksAreGivenBackAtTermination) {
    // The sizes run 16, 20, 24 and so on, so no allocation can take a spare left by an earlier
    // round, and more blocks are freed than the room can hold.
    for (int i = 0; i < 2 * kMdaSpareBlocks + 2; ++i) {
        void* data = nullptr;
        ASSERT_EQ(mda_Malloc(0, nullptr, 16 + 4 * static_cast<std::size_t>(i), &data), 0);
        mda_FreeEntity(0, data);
    }
    EXPECT_EQ(mda__Spare.count, kMdaSpareBlocks);
    ASSERT_EQ(mda_Terminate(), 0);
    EXPECT_EQ(mda__Spare.count, 0);
}

// A room full of spares of one size still takes the block of another size freed last, in
// place of one kept longer, and hands it out for the next block of that size; entity-sized
// blocks of more than 1 KB are kept too.
TEST_F(MemoryBlocks, FullRoomOfSparesTakesTheSizeFreedLast) {
    if (kMdaSpareBlocks == 0) GTEST_SKIP() << "no spare blocks in this build";
    // All are allocated before the first is freed; freeing each at once would hand the same spare
    // back every time and never fill the room.
    std::vector<void*> first(kMdaSpareBlocks);
    for (void*& data : first) ASSERT_EQ(mda_Malloc(0, nullptr, 40, &data), 0);
    for (void* data : first) mda_FreeEntity(0, data);
    ASSERT_EQ(mda__Spare.count, kMdaSpareBlocks);
    // The second 200 comes after 1500, to see that the room still serves a size once another has
    // been taken in.
    for (const std::size_t size : {std::size_t{200}, std::size_t{1500}, std::size_t{200}}) {
        void* data = nullptr;
        ASSERT_EQ(mda_Malloc(0, nullptr, size, &data), 0);
        const MDA_MBLOCK* block = mda__Block(data);
        mda_FreeEntity(0, data);
        EXPECT_EQ(mda__Spare.count, kMdaSpareBlocks) << size;
        // Found exactly once while the count stays at its maximum: the block took the place of
        // another spare.
        EXPECT_EQ(std::count(mda__Spare.blocks, mda__Spare.blocks + mda__Spare.count, block), 1)
            << size;
        void* again = nullptr;
        ASSERT_EQ(mda_Malloc(0, nullptr, size, &again), 0);
        EXPECT_EQ(again, data) << size;
        mda_FreeEntity(0, again);
    }
}

// Blocks allocated and freed in a random order, many of them of sizes about the small-block
// limit: each comes zeroed, keeps what was put in it until it is freed, and is no other live
// block; the spares stay few, each the size it is kept under.
TEST_F(MemoryBlocks, BlocksAllocatedAndFreedInRandomOrderStayApart) {
    // A fixed seed makes the sequence the same on each run, so a failure at a given step can be
    // repeated.
    std::mt19937 random(7);
    struct Live {
        unsigned char* data;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    auto intact = [](const Live& x) {
        return std::all_of(x.data, x.data + x.size, [&](unsigned char c) { return c == x.fill; });
    };
    for (int step = 0; step < 20000; ++step) {
        // With 52 allocations to 48 frees in a hundred, the live set grows by about 0.04 a step,
        // to some 800 blocks after 20000 steps.
        if (live.empty() || random() % 100 < 52) {
            const unsigned kind = random() % 3;
            // Kind 0 gives data sizes from 24 bytes under the small-block limit to 23 over it,
            // kind 1 gives 1 to 64, and kind 2 gives 1 to 6000.
            const std::size_t size = kind == 0   ? kMdaSmallBlock - kMBlockHdr - 24 + random() % 48
                                     : kind == 1 ? 1 + random() % 64
                                                 : 1 + random() % 6000;
            // The spare due is the one of exactly this size kept in the highest place.
            const MDA_MBLOCK* due = nullptr;
            // Has to be looked up before the allocation, which takes the spare out of the room.
            for (int j = mda__Spare.count - 1; j >= 0 && due == nullptr; --j)
                if (mda__Spare.sizes[j] == mda__BlockSize(size)) due = mda__Spare.blocks[j];
            void* data = nullptr;
            ASSERT_EQ(mda_Malloc(0, nullptr, size, &data), 0);
            if (due != nullptr) {
                ASSERT_EQ(mda__Block(data), due) << step;
            }
            // The fill starts at 0, so the first intact check is the test that the block came
            // zeroed.
            Live x{static_cast<unsigned char*>(data), size, 0};
            ASSERT_TRUE(intact(x)) << step;
            // Never 0, so bytes left over from an earlier owner cannot pass for zeroed memory.
            x.fill = static_cast<unsigned char>(1 + random() % 255);
            std::memset(x.data, x.fill, size);
            live.push_back(x);
        } else {
            const std::size_t i = random() % live.size();
            // A block overlapping this one would have overwritten the fill by now, so this check
            // is what shows that live blocks stay apart.
            ASSERT_TRUE(intact(live[i])) << step;
            mda_FreeEntity(0, live[i].data);
            // The last entry fills the gap; the order of live does not matter, as the pick is
            // random.
            live[i] = live.back();
            live.pop_back();
        }
        ASSERT_LE(mda__Spare.count, kMdaSpareBlocks);
        std::uint32_t places = 0;  // the places the groups' masks give, each in one group
        for (const std::uint32_t group : mda__Spare.groups) {
            ASSERT_EQ(places & group, 0u) << step;
            places |= group;
        }
        // Together with the disjoint check above and the bit test below, this shows that the masks
        // cover places 0 to count - 1 and nothing else. Places are bits of a 32-bit number here,
        // so the room cannot have more than 32 of them without widening the masks.
        ASSERT_EQ(std::popcount(places), mda__Spare.count) << step;
        for (int j = 0; j < mda__Spare.count; ++j) {
            ASSERT_EQ(mda__Spare.sizes[j], mda__Spare.blocks[j]->size) << step;
            ASSERT_LE(mda__Spare.sizes[j], kMdaSmallBlock) << step;
            ASSERT_TRUE(mda__Spare.groups[mda__SpareGroup(mda__Spare.sizes[j])] & (1u << j)) << step;
        }
    }
    for (const Live& x : live) {
        EXPECT_TRUE(intact(x));
        mda_FreeEntity(0, x.data);
    }
}

// Spares of sizes looked up together (4 bytes apart, or 512 apart) are told apart by their
// size: each allocation gets the spare of its own size, whatever was freed after it, and a size
// with no spare left gets a new block.
TEST_F(MemoryBlocks, SparesOfNeighbouringSizesGoEachToItsOwnSize) {
    if (kMdaSpareBlocks == 0) GTEST_SKIP() << "no spare blocks in this build";
    // Starts from an empty room, so that the spares counted below are those of this test.
    mda__FreeSpareBlocks();
    // 40 and 40 + 512 are 512 apart, 44 and 44 + 1024 twice that, and 36, 40, 44 as well as 4 and
    // 8 are neighbours. All eight must fit in the room at once, so a build with spares needs at
    // least eight places.
    const std::size_t sizes[] = {40, 44, 40 + 512, 44 + 1024, 36, 4, 8, kMdaSmallBlock - kMBlockHdr};
    for (const auto& order : {std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7},
                              std::vector<int>{7, 3, 2, 6, 5, 1, 4, 0},
                              std::vector<int>{2, 0, 7, 1, 5, 3, 6, 4}}) {
        std::vector<void*> freed(std::size(sizes));
        for (std::size_t i = 0; i < std::size(sizes); ++i)
            ASSERT_EQ(mda_Malloc(0, nullptr, sizes[i], &freed[i]), 0);
        for (const int i : order) mda_FreeEntity(0, freed[static_cast<std::size_t>(i)]);
        // Sizes are asked for in the order they were freed, so the first request is for the spare
        // with seven others freed after it. Taking simply the newest spare would fail here.
        for (const int i : order) {
            void* data = nullptr;
            ASSERT_EQ(mda_Malloc(0, nullptr, sizes[i], &data), 0);
            EXPECT_EQ(data, freed[static_cast<std::size_t>(i)]) << sizes[i];
            void* other = nullptr;  // no spare of that size is left
            ASSERT_EQ(mda_Malloc(0, nullptr, sizes[i], &other), 0);
            // The freed list still names the spares not yet taken, so this also catches a block of
            // the wrong size being handed out.
            EXPECT_EQ(std::count(freed.begin(), freed.end(), other), 0) << sizes[i];
            freed[static_cast<std::size_t>(i)] = data;
            // Leaves one spare of this size behind, which later rounds do not ask for; after eight
            // rounds the room holds eight, as checked below.
            mda_FreeEntity(0, other);
        }
        EXPECT_EQ(mda__Spare.count, static_cast<int>(std::size(sizes)));
        for (void* data : freed) mda_FreeEntity(0, data);
        mda__FreeSpareBlocks();
    }
}

TEST_F(MemoryBlocks, ArrayHeadersAndIndexTables) {
    double** m = nullptr;
    ASSERT_EQ(mda_MallocArray(0, nullptr, sizeof(double), &m, 2, 2, 3), 0);
    const MDA_ARRAY_HDR* h = mda__ArrayHdr(mda__BlockOf(m, true));
    EXPECT_EQ(h->nptr, 2u);
    // Row pointers sit between the array header and the elements: two of them for 2 rows.
    EXPECT_EQ(h->dataoff, kArrayHdr + 2 * sizeof(void*));
    std::size_t size = 0;
    mda_GetArraySize(0, m, &size);
    EXPECT_EQ(size, 48u);
    m[1][2] = 7.5;
    // Elements are contiguous by rows, so [1][2] is at 1 * 3 + 2 = 5.
    EXPECT_EQ(reinterpret_cast<const double*>(reinterpret_cast<const char*>(h) + h->dataoff)[5],
              7.5);
    mda_Free(MDA_FREE_ARRAY, nullptr, m);

    int*** c = nullptr;
    ASSERT_EQ(mda_MallocArray(0, nullptr, sizeof(int), &c, 3, 2, 3, 4), 0);
    h = mda__ArrayHdr(mda__BlockOf(c, true));
    // Two pointers for the first dimension plus 2 * 3 for the second make 8.
    EXPECT_EQ(h->nptr, 8u);
    EXPECT_EQ(h->dataoff, kArrayHdr + 8 * sizeof(void*));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 4; ++k) c[i][j][k] = i * 100 + j * 10 + k;
    const int* flat = reinterpret_cast<const int*>(reinterpret_cast<const char*>(h) + h->dataoff);
    // The last element, [1][2][3], is at 1 * 12 + 2 * 4 + 3 = 23 and holds 100 + 20 + 3; index 4
    // is [0][1][0], which holds 10.
    EXPECT_EQ(flat[23], 123);
    EXPECT_EQ(flat[4], 10);
    mda_Free(MDA_FREE_ARRAY, nullptr, c);
}

TEST_F(MemoryBlocks, ZeroOrSingleDimensionIsRefused) {
    const struct {
        int ndims;
        int d0, d1;
    } cases[] = {{2, 0, 5}, {2, 5, 0}, {1, 5, 0}};
    // A zero in either place is refused, and so is a single dimension even though its 5 is not
    // zero. In that last case d1 is passed but lies beyond the count in ndims.
    for (const auto& c : cases) {
        void* a = nullptr;
        EXPECT_EQ(mda_MallocArray(0, nullptr, 8, &a, c.ndims, c.d0, c.d1), MDA_ZERO_DIM);
        EXPECT_EQ(a, nullptr);
    }
}

TEST_F(MemoryBlocks, ReallocatingAnArrayKeepsTheCommonElements) {
    Owner owner;
    ASSERT_EQ(mda_MallocArray(0, owner.entity, sizeof(int), owner.Slot(0), 2, 2, 3), 0);
    auto** a = static_cast<int**>(*owner.Slot(0));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) a[i][j] = 10 * i + j + 1;
    ASSERT_EQ(mda_ReallocArray(0, owner.entity, a, sizeof(int), owner.Slot(0), 2, 3, 2), 0);
    a = static_cast<int**>(*owner.Slot(0));
    // Elements are kept by their indexes, not by their place in memory: a flat copy of 1, 2, 3,
    // 11, 12, 13 would give {1, 2}, {3, 11}, {12, 13}. Column 2 is dropped and the new row is
    // zero.
    const int expect[3][2] = {{1, 2}, {11, 12}, {0, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(a[i][j], expect[i][j]);
    EXPECT_EQ(owner.ChainLength(), 2);

    ASSERT_EQ(
        mda_ReallocArray(MDA_REALLOC_NOKEEP, owner.entity, a, sizeof(int), owner.Slot(0), 2, 3, 2),
        0);
    // The slot is read again after each reallocation, as the old address may no longer be valid.
    // With MDA_REALLOC_NOKEEP the contents are zeroed even though the shape is unchanged.
    a = static_cast<int**>(*owner.Slot(0));
    EXPECT_EQ(a[0][0], 0);
    EXPECT_EQ(owner.ChainLength(), 2);

    // The number of dimensions cannot change from 2 to 3; the refusal leaves the slot and its
    // array in place.
    EXPECT_EQ(mda_ReallocArray(0, owner.entity, a, sizeof(int), owner.Slot(0), 3, 3, 2, 2),
              MDA_ARRAY_MISMATCH);
    EXPECT_EQ(*owner.Slot(0), a);
}

TEST_F(MemoryBlocks, ReallocKeepsTheChainBehindTheBlock) {
    Owner owner;
    ASSERT_EQ(mda_Malloc(0, owner.entity, 16, owner.Slot(0)), 0);
    // A block whose slot lives inside the first block, chained after it.
    void** inner = static_cast<void**>(*owner.Slot(0));
    ASSERT_EQ(mda_Malloc(0, owner.entity, 8, inner), 0);
    std::memcpy(*inner, "chained", 8);
    ASSERT_EQ(mda_Realloc(0, owner.entity, *owner.Slot(0), 400, owner.Slot(0)), 0);
    // The slot for the inner block moved with the block that contains it, so its address must be
    // taken again.
    inner = static_cast<void**>(*owner.Slot(0));
    EXPECT_STREQ(static_cast<const char*>(*inner), "chained");
    EXPECT_EQ(owner.ChainLength(), 3);
    // The chain records the moved slot, so the entity still pages and duplicates correctly.
    bool found = false;
    // Each link is the address of the slot that points to the block, so a link left at the old
    // slot would refer to freed memory.
    for (MDA_MBLOCK* b = mda__Block(owner.entity); b != nullptr; b = b->next)
        found = found || b->link == inner;
    EXPECT_TRUE(found);
}

TEST_F(MemoryBlocks, AddMemoryChecksTheBlock) {
    Owner owner;
    ASSERT_EQ(mda_Malloc(0, owner.entity, 8, owner.Slot(0)), 0);
    // Refused because this block already belongs to a chain; only an independent one can be added.
    EXPECT_EQ(mda_AddMemory(0, owner.entity, *owner.Slot(0), owner.Slot(1)), MDA_NOT_IND_MBLOCK);
    // Stands for memory that is no block: an all-zero header lacks the magic, which is what the
    // call must notice.
    alignas(16) unsigned char fake[kMBlockHdr + 16] = {};
    EXPECT_EQ(mda_AddMemory(0, owner.entity, fake + kMBlockHdr, owner.Slot(1)), MDA_BAD_MBLOCK);
    void* loose = nullptr;
    ASSERT_EQ(mda_Strdup(0, nullptr, "loose", &loose), 0);
    // From here the chain owns the block, and the owner's destructor frees it. The length of 3 is
    // the owner, the first block and this one.
    ASSERT_EQ(mda_AddMemory(0, owner.entity, loose, owner.Slot(1)), 0);
    EXPECT_EQ(*owner.Slot(1), loose);
    EXPECT_EQ(owner.ChainLength(), 3);
}

TEST_F(MemoryBlocks, FreeWithAForeignOwnerDoesNothing) {
    Owner a, b;
    ASSERT_EQ(mda_Malloc(0, a.entity, 8, a.Slot(0)), 0);
    // The return value is 0 although nothing was freed, so a caller cannot learn of the wrong
    // owner from it; the chain length tells the two calls apart.
    EXPECT_EQ(mda_Free(0, b.entity, *a.Slot(0)), 0);
    EXPECT_EQ(a.ChainLength(), 2);
    EXPECT_EQ(mda_Free(0, a.entity, *a.Slot(0)), 0);
    EXPECT_EQ(a.ChainLength(), 1);
    EXPECT_EQ(mda_FreeEntity(0, nullptr), MDA_NULL_MEMPTR);
}

TEST_F(MemoryBlocks, DuplicateRelocatesEveryInternalPointer) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    void* e = nullptr;
    ASSERT_EQ(mda_MallocEntity2(0, model, tst::kCurve, &e), 0);
    auto* c = static_cast<tst::Curve*>(e);
    c->ncoef = 2;
    // The callback does nothing: the walk itself allocates the arrays that the next lines write
    // into, so it has to come first.
    ASSERT_EQ(mda_TraverseEntity(
                  MDA_WALK_ALLOCATE, c,
                  [](void*, MDA_COUNT, int, void*, const DDF_FIELD*) -> KXX_CODE { return 0; }),
              0);
    c->grid[1][2] = 4.5;
    c->coefs[7] = 3.0;
    void* copy = nullptr;
    ASSERT_EQ(mda_DuplicateEntity2(0, model, e, &copy), 0);
    auto* d = static_cast<tst::Curve*>(copy);
    EXPECT_NE(d->grid, c->grid);
    EXPECT_EQ(d->grid[1][2], 4.5);
    EXPECT_EQ(d->coefs[7], 3.0);
    // The array header holds its own address. A plain byte copy would leave the copy's header
    // naming the original, so duplication must rewrite it.
    EXPECT_EQ(mda__ArrayHdr(mda__BlockOf(d->grid, true))->self,
              mda__ArrayHdr(mda__BlockOf(d->grid, true)));
    // Changing the original after the copy shows that the two share no element storage.
    c->grid[1][2] = 0;
    EXPECT_EQ(d->grid[1][2], 4.5);
    mda_FreeEntity(0, e);
    mda_FreeEntity(0, copy);
}

// The block figures of the original 32-bit build (24-byte block header, 36-byte array header,
// 4-byte index pointers) come out of the same layout rule.
TEST_F(MemoryBlocks, LayoutRuleGivesTheThirtyTwoBitFigures) {
    constexpr std::size_t kHdr32 = 24, kArray32 = 36, kPtr32 = 4;
    // 10 + 24 = 34, rounded up to a multiple of four.
    EXPECT_EQ(mda__BlockSize(10, kHdr32), 36u);
    const std::uint32_t two_by_three[] = {2, 3};
    const MDA_ARRAY_LAYOUT d = mda__ArrayLayout(2, two_by_three, 8, kPtr32, kArray32);
    EXPECT_EQ(d.pointers, 2u);
    // 36 + 2 * 4 = 44 is rounded up to 48 to align the elements to eight bytes. Adding 6 * 8 = 48
    // bytes of elements and the 24-byte block header gives the 120 below.
    EXPECT_EQ(d.dataoff, 48u);
    EXPECT_EQ(mda__BlockSize(d.bytes, kHdr32), 120u);
    const std::uint32_t cube[] = {2, 3, 4};
    const MDA_ARRAY_LAYOUT c = mda__ArrayLayout(3, cube, 4, kPtr32, kArray32);
    EXPECT_EQ(c.pointers, 8u);
    // 36 + 8 * 4 = 68 becomes 72, so the offset is rounded to eight even for 4-byte elements.
    EXPECT_EQ(c.dataoff, 72u);
}
