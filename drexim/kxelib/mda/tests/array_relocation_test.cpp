#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "store_fixture.h"

// Named, so that its helpers stand apart from those of the other test files built with it.
namespace array_relocation_test {
using ArrayRelocation = StoreTest;

namespace {
std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// An array block of the store and a copy of its bytes elsewhere, as a read-back makes it.
struct MovedArray {
    void* data = nullptr;  // the original's caller address
    std::vector<std::uint64_t> copy;

    MovedArray(std::size_t esize, std::vector<std::uint32_t> dims) {
        EXPECT_EQ(
            mda__MallocArray(0, nullptr, esize, static_cast<int>(dims.size()), dims.data(), &data),
            0);
    }
    ~MovedArray() { mda_Free(MDA_FREE_ARRAY, nullptr, data); }
    MDA_MBLOCK* Original() const { return mda__BlockOf(data, true); }
    MDA_MBLOCK* Copy() {
        const MDA_MBLOCK* b = Original();
        copy.assign((b->size + 7) / 8, 0);
        std::memcpy(copy.data(), b, b->size);
        return reinterpret_cast<MDA_MBLOCK*>(copy.data());
    }
    static unsigned char* Pointers(MDA_MBLOCK* b) {
        return reinterpret_cast<unsigned char*>(mda__ArrayHdr(b)) + kArrayHdr;
    }
    static std::uintptr_t Pointer(MDA_MBLOCK* b, std::size_t i) {
        std::uintptr_t v = 0;
        std::memcpy(&v, Pointers(b) + i * sizeof v, sizeof v);
        return v;
    }
    static void SetPointer(MDA_MBLOCK* b, std::size_t i, std::uintptr_t v) {
        std::memcpy(Pointers(b) + i * sizeof v, &v, sizeof v);
    }
};

// The bytes the moved block must hold: the original's, with the header's address and every
// index pointer carried over by the distance the block moved.
std::vector<unsigned char> Expected(MDA_MBLOCK* original, MDA_MBLOCK* moved) {
    std::vector<unsigned char> bytes(original->size);
    std::memcpy(bytes.data(), original, original->size);
    auto* hdr = reinterpret_cast<MDA_ARRAY_HDR*>(bytes.data() + kMBlockHdr);
    const std::uintptr_t from = Address(mda__ArrayHdr(original));
    const std::uintptr_t to = Address(mda__ArrayHdr(moved));
    hdr->self = mda__ArrayHdr(moved);
    for (std::uint32_t i = 0; i < hdr->nptr; ++i) {
        const std::uintptr_t v = MovedArray::Pointer(original, i) - from + to;
        std::memcpy(bytes.data() + kMBlockHdr + kArrayHdr + i * sizeof v, &v, sizeof v);
    }
    return bytes;
}

KXX_CODE NoOp(void*, MDA_COUNT, int, void*, const DDF_FIELD*) {
    return 0;
}

// A written, uncached curve of three coefficients: its grid is a 3 x 4 array of doubles.
MDA_PTR PagedCurve(int model) {
    void* e = nullptr;
    MDA_PTR p = 0;
    EXPECT_EQ(mda_AllocateEntity2(MDA_DEFAULTS | MDA_ALLOC_NOCACHE, model, tst::kCurve, &e, &p), 0);
    auto* c = static_cast<tst::Curve*>(e);
    c->ncoef = 3;
    EXPECT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, c, NoOp), 0);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) c->grid[r][k] = 1.0 + r + k / 8.0;
    for (int i = 0; i < 12; ++i) c->coefs[i] = 0.5 + i;
    EXPECT_EQ(mda_Strdup(0, c, "grid", &c->name), 0);
    // The flags word then reads, one byte into it, as the number the name block's slot holds
    // in the image: a slot offset off its alignment finds what it looks for.
    c->flags = 0x100;
    EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    return p;
}

void ExpectGrid(const tst::Curve* c) {
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) ASSERT_EQ(c->grid[r][k], 1.0 + r + k / 8.0) << r << k;
    EXPECT_STREQ(c->name, "grid");
}

// Places in the paging file of the entity's blocks, in chain order.
std::vector<std::int64_t> BlockPlaces(DOF_HANDLE* file, std::int64_t at) {
    std::vector<std::int64_t> places;
    for (std::int64_t place = at; place != -1;) {
        places.push_back(place);
        MDA_MBLOCK head{};
        EXPECT_EQ(dof_ReadWrite(0, file, static_cast<std::int32_t>(kMBlockHdr), place, &head), 0);
        place = reinterpret_cast<std::intptr_t>(head.next);
        if (places.size() > 16) break;
    }
    return places;
}
}  // namespace

// Arrays of two to four dimensions, with odd element sizes and rows swapped by their user:
// moved elsewhere, each holds exactly the bytes it held, its pointers carried over.
TEST_F(ArrayRelocation, MovedArraysKeepTheirBytesWithPointersCarriedOver) {
    struct Case {
        std::size_t esize;
        std::vector<std::uint32_t> dims;
        bool swap_rows;
    };
    const Case cases[] = {
        {8, {2, 3}, false},   {4, {2, 3, 4}, false},   {3, {2, 1, 3, 2}, false}, {1, {1, 1}, false},
        {4, {2, 3, 4}, true}, {8, {5, 2, 1, 7}, true}, {16, {1, 9, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dims.size() << " dims, element " << c.esize);
        MovedArray a(c.esize, c.dims);
        MDA_MBLOCK* original = a.Original();
        if (c.swap_rows) {
            // The last two rows trade places, and so do the first two runs of the first level.
            auto swap = [original](std::size_t i, std::size_t j) {
                const std::uintptr_t v = MovedArray::Pointer(original, i);
                MovedArray::SetPointer(original, i, MovedArray::Pointer(original, j));
                MovedArray::SetPointer(original, j, v);
            };
            const std::uint32_t n = mda__ArrayHdr(original)->nptr;
            swap(n - 1, n - 2);
            swap(0, 1);
        }
        MDA_MBLOCK* moved = a.Copy();
        const std::vector<unsigned char> expected = Expected(original, moved);
        ASSERT_TRUE(mda__RelocateArray(moved));
        EXPECT_EQ(std::memcmp(moved, expected.data(), expected.size()), 0);
    }

    // Element [i][j][k] of a moved 2 x 3 x 4 array of ints is reached through its own tables.
    MovedArray a(sizeof(int), {2, 3, 4});
    auto*** in = static_cast<int***>(a.data);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 4; ++k) in[i][j][k] = 100 * i + 10 * j + k;
    MDA_MBLOCK* moved = a.Copy();
    ASSERT_TRUE(mda__RelocateArray(moved));
    auto*** out = static_cast<int***>(mda__CallerAddress(moved));
    const auto* start = reinterpret_cast<const unsigned char*>(moved);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            const auto* row = reinterpret_cast<const unsigned char*>(out[i][j]);
            ASSERT_GE(row, start);
            ASSERT_LE(row + 4 * sizeof(int), start + moved->size);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(out[i][j][k], 100 * i + 10 * j + k);
        }
}

// A 2 x 3 x 4 array of ints (8 index pointers, elements at 104, rows of 16 bytes) damaged in
// its header or its tables: refused, and nothing outside the block is formed or touched.
TEST_F(ArrayRelocation, DamagedArraysAreRefused) {
    using Damage = void (*)(MDA_MBLOCK*);
    struct Case {
        const char* what;
        Damage damage;
    };
    const Case cases[] = {
        {"block too small for an array header",
         [](MDA_MBLOCK* b) { b->size = kMBlockHdr + kArrayHdr - 1; }},
        {"block too small for its tables", [](MDA_MBLOCK* b) { b->size = kMBlockHdr + 96; }},
        {"block too small for its elements", [](MDA_MBLOCK* b) { b->size -= 4; }},
        {"one dimension", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->ndims = 1; }},
        {"five dimensions", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->ndims = 5; }},
        {"stray bits in the dimension count",
         [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->ndims |= 0x100; }},
        {"a zero leading dimension", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->dims[0] = 0; }},
        {"a zero last dimension", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->dims[2] = 0; }},
        {"a dimension past the block", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->dims[1] = ~0u; }},
        {"four dimensions whose product wraps",
         [](MDA_MBLOCK* b) {
             MDA_ARRAY_HDR* h = mda__ArrayHdr(b);
             h->ndims = 4;
             for (std::uint32_t& d : h->dims) d = 0x10000;
         }},
        {"a last dimension past the block", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->dims[2] = 5; }},
        {"rows that wrap 32 bits", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->esize = 0x40000000; }},
        {"a huge element size", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->esize = ~0u; }},
        {"one pointer too few", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->nptr = 7; }},
        {"pointers past the block", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->nptr = ~0u; }},
        {"elements inside the tables", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->dataoff = 96; }},
        {"elements off their alignment", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->dataoff = 108; }},
        {"elements past the block", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->dataoff = 0xfffffff8; }},
        {"old address one byte off",
         [](MDA_MBLOCK* b) {
             auto* h = mda__ArrayHdr(b);
             h->self = reinterpret_cast<void*>(Address(h->self) + 1);
         }},
        {"null old address", [](MDA_MBLOCK* b) { mda__ArrayHdr(b)->self = nullptr; }},
        {"old address at the top of memory",
         [](MDA_MBLOCK* b) {
             mda__ArrayHdr(b)->self = reinterpret_cast<void*>(~std::uintptr_t{0});
         }},
        {"a first-level pointer at a row",
         [](MDA_MBLOCK* b) {
             MovedArray::SetPointer(b, 1, Address(mda__ArrayHdr(b)->self) + 104);
         }},
        {"a first-level pointer inside a run",
         [](MDA_MBLOCK* b) { MovedArray::SetPointer(b, 0, MovedArray::Pointer(b, 0) + 8); }},
        {"a first-level pointer at itself",
         [](MDA_MBLOCK* b) { MovedArray::SetPointer(b, 0, Address(mda__ArrayHdr(b)->self) + 40); }},
        {"a row pointer inside a row",
         [](MDA_MBLOCK* b) { MovedArray::SetPointer(b, 4, MovedArray::Pointer(b, 4) + 4); }},
        {"a row pointer one row past the elements",
         [](MDA_MBLOCK* b) { MovedArray::SetPointer(b, 7, MovedArray::Pointer(b, 7) + 16); }},
        {"a row pointer into the tables",
         [](MDA_MBLOCK* b) { MovedArray::SetPointer(b, 3, Address(mda__ArrayHdr(b)->self) + 56); }},
        {"a row pointer below the block",
         [](MDA_MBLOCK* b) { MovedArray::SetPointer(b, 2, Address(mda__ArrayHdr(b)->self) - 16); }},
        {"a row pointer far away",
         [](MDA_MBLOCK* b) {
             MovedArray::SetPointer(b, 5, MovedArray::Pointer(b, 5) + (std::uintptr_t{1} << 62));
         }},
    };
    MovedArray a(sizeof(int), {2, 3, 4});
    ASSERT_EQ(mda__ArrayHdr(a.Original())->nptr, 8u);
    ASSERT_EQ(mda__ArrayHdr(a.Original())->dataoff, 104u);
    ASSERT_EQ(a.Original()->size, kMBlockHdr + 104 + 96);
    {
        MDA_MBLOCK* moved = a.Copy();
        ASSERT_TRUE(mda__RelocateArray(moved));  // the undamaged array, for contrast
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MDA_MBLOCK* moved = a.Copy();
        c.damage(moved);
        EXPECT_FALSE(mda__RelocateArray(moved));
    }
}

// Array headers the store never makes, laid out by hand so that every other figure agrees: only
// the one named is wrong. Nothing past the block is touched.
TEST_F(ArrayRelocation, ImpossibleHeadersAreRefusedEvenWhereTheirFiguresAgree) {
    constexpr std::uintptr_t kOld = 0x100000;  // where the header was
    struct Case {
        const char* what;
        std::uint32_t ndims;
        std::uint32_t dims[4];
        std::uint32_t esize;
        std::uint32_t nptr;
        std::uint32_t dataoff;
        std::uint32_t size;                  // of the block, header included
        std::vector<std::uint64_t> pointers;  // from the old header
        std::size_t past = 0;                 // bytes beyond the block, as the pointers continue
        bool sound = false;
    };
    const Case cases[] = {
        {"two dimensions as the store lays them out, for contrast", 2, {2, 3}, 8, 2, 56,
         kMBlockHdr + 56 + 48, {56, 80}, 0, true},
        {"one dimension", 1, {3}, 8, 0, 40, kMBlockHdr + 40 + 24, {}},
        {"a zero leading dimension", 2, {0, 3}, 8, 0, 40, kMBlockHdr + 64, {}},
        {"a zero last dimension", 2, {2, 0}, 8, 2, 56, kMBlockHdr + 56, {56, 56}},
        {"elements of no size, the second row not at the first", 2, {2, 3}, 0, 2, 56,
         kMBlockHdr + 64, {56, 64}},
        // The element size is the word after the fourth dimension: it reads as a fifth.
        {"five dimensions", 5, {1, 1, 1, 1}, 2, 4, 72, kMBlockHdr + 76, {48, 56, 64, 72}},
        // 65536 + 65536 (2^24 - 1) + 65536 (2^24 - 1) 2^24 pointers are 2^64: none, by 64 bits.
        {"leading dimensions whose pointer count wraps to none", 4, {65536, 16777215, 16777216, 1},
         0, 0, 40, kMBlockHdr + 40, {}, 8 * 65536 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint64_t> words((c.size + c.past + 7) / 8, 0);
        auto* b = reinterpret_cast<MDA_MBLOCK*>(words.data());
        b->size = c.size;
        std::memcpy(b->magic, kMdaMagic, sizeof b->magic);
        b->type = MDA_MBLOCK_ARRAY;
        MDA_ARRAY_HDR* h = mda__ArrayHdr(b);
        h->self = reinterpret_cast<void*>(kOld);
        h->ndims = c.ndims;
        std::memcpy(h->dims, c.dims, sizeof h->dims);
        h->esize = c.esize;
        h->nptr = c.nptr;
        h->dataoff = c.dataoff;
        for (std::size_t i = 0; i < c.pointers.size(); ++i)
            MovedArray::SetPointer(b, i, kOld + c.pointers[i]);
        if (c.past != 0) {
            // Past the block: first-level pointers that each start a run of the next level,
            // then a second-level one that starts none.
            const std::size_t first = (c.past - 8) / 8;
            for (std::size_t j = 0; j < first; ++j)
                MovedArray::SetPointer(b, j, kOld + kArrayHdr + 8 * first);
            MovedArray::SetPointer(b, first, 1);
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(words.data());
        const std::vector<unsigned char> past(bytes + c.size, bytes + c.size + c.past);
        EXPECT_EQ(mda__RelocateArray(b), c.sound);
        EXPECT_TRUE(std::equal(past.begin(), past.end(), bytes + c.size));
    }
}

// An image whose first block, the entity's own, is an array is refused, even one that holds
// together as an array.
TEST_F(ArrayRelocation, AnImageWhoseEntityIsAnArrayIsRefused) {
    const int model = NewModel();
    const MDA_PTR p = PagedCurve(model);
    DOF_HANDLE* file = mda__Model[model].paging;
    MovedArray a(sizeof(double), {2, 3});
    MDA_MBLOCK* b = a.Copy();
    b->spare = UINT32_MAX;
    b->link = nullptr;
    b->next = reinterpret_cast<MDA_MBLOCK*>(std::intptr_t{-1});
    std::vector<unsigned char> image(2 * b->size + 64);
    const auto length = static_cast<std::int32_t>(mda__PackBlock(b, image.data()) - image.data());
    std::int64_t place = 0;
    ASSERT_EQ(dof_AllocateBlock(file, length, &place), 0);
    ASSERT_EQ(dof_ReadWrite(1, file, length, place, image.data()), 0);
    const std::int64_t sound = Entry(p)->Dloc;
    Entry(p)->Dloc = place;
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, p, &e), MDA_BAD_MBLOCK);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(Entry(p)->Mloc, nullptr);
    EXPECT_EQ(Locks(p), 0u);

    Entry(p)->Dloc = sound;
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    ExpectGrid(static_cast<tst::Curve*>(e));
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

// Damage to an entity's image in the paging file, each on an entity of its own: the entity is
// refused as a bad block and stays paged out; repaired, it reads back whole.
TEST_F(ArrayRelocation, DamagedImagesAreRefusedAndTheEntityStaysPagedOut) {
    enum Block { kEntity, kName, kGrid };
    constexpr std::size_t kHdr = kMBlockHdr;
    constexpr std::size_t kPtrs = kHdr + kArrayHdr;
    constexpr std::size_t kNameSlot = kHdr + offsetof(tst::Curve, name);
    struct Case {
        const char* what;
        Block block;
        std::size_t within;  // byte of the block
        int width;
        std::uint64_t (*value)(std::uint64_t old);
    };
    const Case cases[] = {
        {"a block type that is neither kind", kGrid, offsetof(MDA_MBLOCK, type), 1,
         [](std::uint64_t) -> std::uint64_t { return 3; }},
        {"the entity read as an array", kEntity, offsetof(MDA_MBLOCK, type), 1,
         [](std::uint64_t) -> std::uint64_t { return MDA_MBLOCK_ARRAY; }},
        {"a block too small for an array header", kName, offsetof(MDA_MBLOCK, type), 1,
         [](std::uint64_t) -> std::uint64_t { return MDA_MBLOCK_ARRAY; }},
        {"one dimension", kGrid, kHdr + offsetof(MDA_ARRAY_HDR, ndims), 4,
         [](std::uint64_t) -> std::uint64_t { return 1; }},
        {"five dimensions", kGrid, kHdr + offsetof(MDA_ARRAY_HDR, ndims), 4,
         [](std::uint64_t) -> std::uint64_t { return 5; }},
        {"a dimension past the block", kGrid, kHdr + offsetof(MDA_ARRAY_HDR, dims), 4,
         [](std::uint64_t) -> std::uint64_t { return 0x7fffffff; }},
        {"a zero dimension", kGrid, kHdr + offsetof(MDA_ARRAY_HDR, dims) + 4, 4,
         [](std::uint64_t) -> std::uint64_t { return 0; }},
        {"elements past the block", kGrid, kHdr + offsetof(MDA_ARRAY_HDR, esize), 4,
         [](std::uint64_t) -> std::uint64_t { return 0x10000000; }},
        {"one pointer too few", kGrid, kHdr + offsetof(MDA_ARRAY_HDR, nptr), 4,
         [](std::uint64_t) -> std::uint64_t { return 2; }},
        {"pointers past the block", kGrid, kHdr + offsetof(MDA_ARRAY_HDR, nptr), 4,
         [](std::uint64_t) -> std::uint64_t { return 0x40000000; }},
        {"elements offset past the block", kGrid, kHdr + offsetof(MDA_ARRAY_HDR, dataoff), 4,
         [](std::uint64_t) -> std::uint64_t { return 0xfffffff8; }},
        {"old address one byte off", kGrid, kHdr + offsetof(MDA_ARRAY_HDR, self), 8,
         [](std::uint64_t old) { return old + 1; }},
        {"old address at the top of memory", kGrid, kHdr + offsetof(MDA_ARRAY_HDR, self), 8,
         [](std::uint64_t) { return ~std::uint64_t{0}; }},
        {"a row pointer inside a row", kGrid, kPtrs + 8, 8,
         [](std::uint64_t old) { return old + 8; }},
        {"a row pointer past the block", kGrid, kPtrs + 16, 8,
         [](std::uint64_t old) { return old + 4096; }},
        {"a row pointer into the tables", kGrid, kPtrs, 8,
         [](std::uint64_t old) { return old - 32; }},
        // The slot that keeps the name block's address.
        {"a block before the last without a slot", kEntity, offsetof(MDA_MBLOCK, spare), 4,
         [](std::uint64_t) -> std::uint64_t { return UINT32_MAX; }},
        {"a slot offset that wraps", kEntity, offsetof(MDA_MBLOCK, link), 8,
         [](std::uint64_t) { return ~std::uint64_t{7}; }},
        {"a slot off its alignment", kEntity, offsetof(MDA_MBLOCK, link), 8,
         [](std::uint64_t) -> std::uint64_t { return kHdr + offsetof(tst::Curve, flags) + 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int model = NewModel();
        const MDA_PTR p = PagedCurve(model);
        DOF_HANDLE* file = mda__Model[model].paging;
        // The chain: the curve, its name, then the blocks of its fields, the grid among them.
        std::int64_t place[3] = {-1, -1, -1};
        for (std::int64_t at : BlockPlaces(file, Entry(p)->Dloc)) {
            MDA_MBLOCK head{};
            ASSERT_EQ(dof_ReadWrite(0, file, static_cast<std::int32_t>(kHdr), at, &head), 0);
            if (place[kEntity] == -1) {
                place[kEntity] = at;
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(head.link), kNameSlot);
            } else if (head.type == MDA_MBLOCK_ARRAY) {
                place[kGrid] = at;
            } else if (head.size == kHdr + 8) {
                place[kName] = at;
            }
        }
        ASSERT_NE(place[kGrid], -1);
        ASSERT_NE(place[kName], -1);
        // The header lies in the file as it is; the data's words are found in the image.
        const std::int64_t at = c.within < kHdr
                                    ? place[c.block] + static_cast<std::int64_t>(c.within)
                                    : ImagePlace(file, place[c.block], c.within);
        std::uint64_t saved = 0;
        ASSERT_EQ(dof_ReadWrite(0, file, c.width, at, &saved), 0);
        std::uint64_t bad = c.value(saved);
        ASSERT_EQ(dof_ReadWrite(1, file, c.width, at, &bad), 0);
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), MDA_BAD_MBLOCK);
        EXPECT_EQ(e, nullptr);
        EXPECT_EQ(Locks(p), 0u);
        EXPECT_EQ(Entry(p)->Mloc, nullptr);
        if (Entry(p)->Mloc == nullptr) {
            ASSERT_EQ(dof_ReadWrite(1, file, c.width, at, &saved), 0);
            ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
            ExpectGrid(static_cast<tst::Curve*>(e));
        }
        ASSERT_EQ(mda_UnlockEntity(0, p), 0);
        ASSERT_EQ(mda_FreeModel(0, model), 0);
    }
}

// A block whose address is kept in an element of an array of pointers, and an array kept so
// that holds a block in one of its own elements: paged out and in, each element holds its
// block's new address.
TEST_F(ArrayRelocation, BlocksAndArraysKeptInArrayElementsReadBack) {
    const int model = NewModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS | MDA_ALLOC_NOCACHE, model, tst::kCurve, &e, &p), 0);
    auto* c = static_cast<tst::Curve*>(e);
    const std::uint32_t dims[] = {2, 2};
    ASSERT_EQ(mda__MallocArray(0, c, sizeof(void*), 2, dims, &c->coefs), 0);
    auto rows = [](void* entity) {
        return reinterpret_cast<void***>(static_cast<tst::Curve*>(entity)->coefs);
    };
    const std::uint32_t inner_dims[] = {1, 3};
    ASSERT_EQ(mda__MallocArray(0, c, sizeof(void*), 2, inner_dims, &rows(c)[0][1]), 0);
    auto inner = [&rows](void* entity) { return reinterpret_cast<void***>(rows(entity)[0][1]); };
    ASSERT_EQ(mda_Malloc(0, c, sizeof(std::int64_t), &inner(c)[0][2]), 0);
    *static_cast<std::int64_t*>(inner(c)[0][2]) = 88;
    ASSERT_EQ(mda_Malloc(0, c, sizeof(std::int64_t), &rows(c)[1][1]), 0);
    *static_cast<std::int64_t*>(rows(c)[1][1]) = 77;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    ASSERT_EQ(Entry(p)->Mloc, nullptr);

    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    // The caller addresses of the blocks read in, in chain order after the entity's own.
    std::vector<void*> read_in;
    for (MDA_MBLOCK* b = mda__Block(e)->next; b != nullptr; b = b->next)
        read_in.push_back(mda__CallerAddress(b));
    ASSERT_EQ(read_in.size(), 4u);
    auto in_chain = [&read_in](const void* a) {
        return std::find(read_in.begin(), read_in.end(), a) != read_in.end();
    };
    EXPECT_TRUE(in_chain(rows(e)));
    void* kept = rows(e)[1][1];
    ASSERT_TRUE(in_chain(kept));
    EXPECT_EQ(*static_cast<std::int64_t*>(kept), 77);
    EXPECT_EQ(rows(e)[0][0], nullptr);
    EXPECT_EQ(rows(e)[1][0], nullptr);
    ASSERT_TRUE(in_chain(inner(e)));
    void* deeper = inner(e)[0][2];
    ASSERT_TRUE(in_chain(deeper));
    EXPECT_EQ(*static_cast<std::int64_t*>(deeper), 88);
    EXPECT_EQ(inner(e)[0][0], nullptr);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

// A slot may lie among an array's elements but not in its header: a slot offset naming the
// grid's header word of its second and third dimensions (4 and 0) is refused, though the word
// reads as the number 4 that the slot of the chain's fourth block holds in the image.
TEST_F(ArrayRelocation, ASlotInAnArrayHeaderIsRefused) {
    const int model = NewModel();
    const MDA_PTR p = PagedCurve(model);
    DOF_HANDLE* file = mda__Model[model].paging;
    const std::vector<std::int64_t> places = BlockPlaces(file, Entry(p)->Dloc);
    ASSERT_EQ(places.size(), 5u);  // the curve, its name, grid, references and coefficients
    std::uint32_t grid = 0;
    for (std::uint32_t i = 0; i < places.size(); ++i) {
        MDA_MBLOCK head{};
        ASSERT_EQ(dof_ReadWrite(0, file, static_cast<std::int32_t>(kMBlockHdr), places[i], &head),
                  0);
        if (head.type == MDA_MBLOCK_ARRAY) grid = i;
    }
    ASSERT_NE(grid, 0u);
    constexpr std::size_t kWord = kMBlockHdr + offsetof(MDA_ARRAY_HDR, dims) + 4;
    static_assert(kWord % sizeof(void*) == 0);
    std::uint64_t word = 0;
    ASSERT_EQ(dof_ReadWrite(0, file, 8, ImagePlace(file, places[grid], kWord), &word), 0);
    ASSERT_EQ(word, 4u);

    MDA_MBLOCK saved{};
    ASSERT_EQ(dof_ReadWrite(0, file, static_cast<std::int32_t>(kMBlockHdr), places[3], &saved), 0);
    MDA_MBLOCK bad = saved;
    bad.spare = grid;
    bad.link = reinterpret_cast<void**>(kWord);
    ASSERT_EQ(dof_ReadWrite(1, file, static_cast<std::int32_t>(kMBlockHdr), places[3], &bad), 0);
    void* e = nullptr;
    EXPECT_EQ(mda_LockEntity(0, p, &e), MDA_BAD_MBLOCK);
    EXPECT_EQ(e, nullptr);
    ASSERT_EQ(Entry(p)->Mloc, nullptr);

    ASSERT_EQ(dof_ReadWrite(1, file, static_cast<std::int32_t>(kMBlockHdr), places[3], &saved), 0);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    ExpectGrid(static_cast<tst::Curve*>(e));
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}

// A duplicate of an entity whose array header no longer matches its block is refused: the
// copy's blocks are given back and the source is left as it was.
TEST_F(ArrayRelocation, DuplicatingADamagedArrayIsRefused) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, model, tst::kCurve, &e, &p), 0);
    auto* c = static_cast<tst::Curve*>(e);
    c->ncoef = 3;
    ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, c, NoOp), 0);
    MDA_ARRAY_HDR* hdr = mda__ArrayHdr(mda__BlockOf(c->grid, true));
    const std::uint32_t nptr = hdr->nptr;
    hdr->nptr = 1000;
    void* copy = nullptr;
    EXPECT_EQ(mda_DuplicateEntity2(0, model, e, &copy), MDA_INTERNAL_ERR);
    EXPECT_EQ(copy, nullptr);
    hdr->nptr = nptr;
    ASSERT_EQ(mda_DuplicateEntity2(0, model, e, &copy), 0);
    EXPECT_EQ(static_cast<tst::Curve*>(copy)->grid[2][3], 0.0);
    mda_FreeEntity(0, copy);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}
}  // namespace array_relocation_test
