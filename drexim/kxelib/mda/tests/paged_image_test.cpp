#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "kxelib/mda/mda_dbg_int.h"
#include "store_fixture.h"

namespace {
// A block of `size` bytes whose data words are zero or not in turn by `pattern` (bit i for word
// i % 64), each kept word non-zero in one byte only, which moves from word to word; the bytes
// past the last whole word are not zero.
std::vector<unsigned char> Block(std::uint32_t size, std::uint64_t pattern, unsigned seed) {
    std::vector<unsigned char> bytes(size, 0);
    MDA_MBLOCK head{};
    head.size = size;
    head.spare = 7;
    std::memcpy(head.magic, kMdaMagic, sizeof head.magic);
    head.type = MDA_MBLOCK_PLAIN;
    std::memcpy(bytes.data(), &head, kMBlockHdr);
    std::mt19937 random(seed);
    const std::size_t words = (size - kMBlockHdr) / 8;
    for (std::size_t i = 0; i < words; ++i)
        if ((pattern >> (i % 64)) & 1u) bytes[kMBlockHdr + 8 * i + i % 8] = 1 + random() % 255;
    for (std::size_t b = kMBlockHdr + 8 * words; b < size; ++b) bytes[b] = 1 + random() % 255;
    return bytes;
}
}  // namespace

// Sizes about the word and the map byte boundaries: every image reads back as its block, takes
// the size stated for it, and is refused when a byte of it is missing.
TEST(PagedImage, EveryBlockReadsBackFromItsImage) {
    struct Case {
        std::uint32_t size;
        std::uint64_t pattern;
    };
    const Case cases[] = {
        {32, 0},
        {33, 0},
        {39, ~0ull},
        {40, 1},
        {41, 1},
        {95, 0x2a},
        {96, 0xff},
        {97, 0x100},
        {104, 0x1ff},
        {808, 0x8000000100000011ull},
        {4099, 0x5555555555555555ull},
        {4096, 0},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::vector<unsigned char> block = Block(c.size, c.pattern, seed++);
        const auto* b = reinterpret_cast<const MDA_MBLOCK*>(block.data());
        // Room for the block and its map, and the word packing may touch past the image.
        std::vector<unsigned char> image(c.size + c.size / 64 + 9, 0xee);
        const auto size =
            static_cast<std::size_t>(mda__PackBlock(b, image.data()) - image.data());
        EXPECT_EQ(mda__PackedLength(image.data(), size), size);
        EXPECT_EQ(mda__PackedLength(image.data(), size - 1), 0u);
        std::vector<unsigned char> back(c.size, 0xcc);
        mda__UnpackBlock(image.data(), reinterpret_cast<MDA_MBLOCK*>(back.data()));
        EXPECT_EQ(back, block);
    }
    // Only what is not zero takes room: 808 bytes, 101 words of data of which 7 are set.
    const std::vector<unsigned char> sparse = Block(808, 0x8000000100000011ull, 9);
    std::vector<unsigned char> image(808 + 8);
    EXPECT_EQ(mda__PackBlock(reinterpret_cast<const MDA_MBLOCK*>(sparse.data()), image.data()) -
                  image.data(),
              static_cast<std::ptrdiff_t>(kMBlockHdr + 13 + 7 * 8));
}

// Images the reader must refuse rather than read past: a header's impossible size, a map
// that marks words past the block's last one.
TEST(PagedImage, ImpossibleImagesAreRefused) {
    std::vector<unsigned char> block = Block(32 + 3 * 8, 0x5, 3);
    std::vector<unsigned char> image(64 + 8);
    const auto* b = reinterpret_cast<const MDA_MBLOCK*>(block.data());
    const std::size_t size =
        static_cast<std::size_t>(mda__PackBlock(b, image.data()) - image.data());
    ASSERT_EQ(mda__PackedLength(image.data(), image.size()), size);

    std::vector<unsigned char> marked = image;
    marked[kMBlockHdr] |= 0x08;  // a fourth word
    EXPECT_EQ(mda__PackedLength(marked.data(), marked.size()), 0u);
    for (const std::uint32_t bad : {0u, 31u, 0x80000000u}) {
        std::vector<unsigned char> sized = image;
        std::memcpy(sized.data(), &bad, sizeof bad);
        EXPECT_EQ(mda__PackedLength(sized.data(), sized.size()), 0u) << bad;
    }
    EXPECT_EQ(mda__PackedLength(image.data(), kMBlockHdr - 1), 0u);
}

using PagedImages = StoreTest;

// An entity whose words fill in while its blocks keep their sizes needs a larger image: it
// moves, and reads back; emptied again, it is rewritten in place over its longer image.
TEST_F(PagedImages, AnEntityWhoseWordsFillInMovesAndReadsBack) {
    const int model = NewModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS | MDA_ALLOC_NOCACHE, model, tst::kCurve, &e, &p), 0);
    auto* c = static_cast<tst::Curve*>(e);
    c->ncoef = 40;
    ASSERT_EQ(mda_TraverseEntity(
                  MDA_WALK_ALLOCATE, c,
                  [](void*, MDA_COUNT, int, void*, const DDF_FIELD*) -> KXX_CODE { return 0; }),
              0);
    std::size_t blocks = 0;
    for (MDA_MBLOCK* b = mda__Block(e); b != nullptr; b = b->next) blocks += b->size;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    DOF_HANDLE* file = mda__Model[model].paging;
    const std::int64_t empty_at = Entry(p)->Dloc;
    std::int32_t empty_size = 0;
    ASSERT_EQ(dof_GetBlockSize(file, empty_at, &empty_size), 0);
    EXPECT_LT(static_cast<std::size_t>(empty_size), blocks / 2);

    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
    c = static_cast<tst::Curve*>(e);
    for (int i = 0; i < 4 * 40; ++i) c->coefs[i] = 0.5 + i;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    const std::int64_t full_at = Entry(p)->Dloc;
    EXPECT_NE(full_at, empty_at);
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
    c = static_cast<tst::Curve*>(e);
    for (int i = 0; i < 4 * 40; ++i) ASSERT_EQ(c->coefs[i], 0.5 + i) << i;
    for (int i = 0; i < 4 * 40; ++i) c->coefs[i] = 0;
    c->coefs[17] = -2;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    EXPECT_EQ(Entry(p)->Dloc, full_at);

    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    c = static_cast<tst::Curve*>(e);
    for (int i = 0; i < 4 * 40; ++i) ASSERT_EQ(c->coefs[i], i == 17 ? -2.0 : 0.0) << i;
    EXPECT_EQ(mda__DbgCheckEntityDBlocks(0, p), 0);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

// A word is left out only when all its bits are zero: -0.0 (the sign bit alone), a NaN's payload
// and the smallest subnormal come back bit for bit.
TEST_F(PagedImages, EveryNonZeroBitPatternReadsBack) {
    const int model = NewModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS | MDA_ALLOC_NOCACHE, model, tst::kCurve, &e, &p), 0);
    auto* c = static_cast<tst::Curve*>(e);
    c->ncoef = 2;
    ASSERT_EQ(mda_TraverseEntity(
                  MDA_WALK_ALLOCATE, c,
                  [](void*, MDA_COUNT, int, void*, const DDF_FIELD*) -> KXX_CODE { return 0; }),
              0);
    const std::uint64_t words[] = {0x8000000000000000ull, 0x7ff8000000000123ull, 1, 0,
                                   0xfff0000000000000ull, 0x0080000000000000ull, 0, 0x100};
    for (int i = 0; i < 8; ++i) c->coefs[i] = std::bit_cast<double>(words[i]);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    ASSERT_EQ(Entry(p)->Mloc, nullptr);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    c = static_cast<tst::Curve*>(e);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(std::bit_cast<std::uint64_t>(c->coefs[i]), words[i]) << i;
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

// Images too large for the buffer ordinary entities use, every word kept (the image then
// outgrows the blocks by its map): written, read back, rewritten in place and read again.
TEST_F(PagedImages, AnEntityLargerThanTheImageBufferReadsBack) {
    const int model = NewModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS | MDA_ALLOC_NOCACHE, model, tst::kCurve, &e, &p), 0);
    auto* c = static_cast<tst::Curve*>(e);
    constexpr int n = 120;  // a grid of 120 x 121 values, some 116 KB
    c->ncoef = n;
    ASSERT_EQ(mda_TraverseEntity(
                  MDA_WALK_ALLOCATE, c,
                  [](void*, MDA_COUNT, int, void*, const DDF_FIELD*) -> KXX_CODE { return 0; }),
              0);
    ASSERT_EQ(c->order, n + 1);
    auto fill = [](tst::Curve* c, double add) {
        for (int i = 0; i < 4 * n; ++i) c->coefs[i] = 1.0 + i + add;
        for (int r = 0; r < n; ++r) {
            c->refs[r] = static_cast<MDA_PTR>(r + 1);
            for (int k = 0; k < n + 1; ++k) c->grid[r][k] = 1.0 + r + k / 256.0 + add;
        }
    };
    auto expect = [](const tst::Curve* c, double add) {
        for (int i = 0; i < 4 * n; ++i) ASSERT_EQ(c->coefs[i], 1.0 + i + add) << i;
        for (int r = 0; r < n; ++r) {
            ASSERT_EQ(c->refs[r], static_cast<MDA_PTR>(r + 1)) << r;
            for (int k = 0; k < n + 1; ++k)
                ASSERT_EQ(c->grid[r][k], 1.0 + r + k / 256.0 + add) << r << " " << k;
        }
    };
    fill(c, 0);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Entry(p)->Mloc, nullptr);
        ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
        c = static_cast<tst::Curve*>(e);
        expect(c, round);
        fill(c, round + 1);
        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    }
    EXPECT_EQ(mda__DbgCheckEntityDBlocks(0, p), 0);
}
