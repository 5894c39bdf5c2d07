/*
 * Checks the order, addresses and counts with which the field walk visits an entity, and what its
 * allocating, resizing, freeing and defaulting modes do to the blocks behind it. Record is the
 * usual callback: it appends each notice to g_visits, and a test compares that list with what the
 * dictionary's records should produce. The callback receives no context argument, so entity,
 * answers and stop position are globals that SetUp and Malloc prepare. A test that walks more than
 * once clears the list in between if it reads positions from it.
 */
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace {
struct Visit {
    int code;
    MDA_COUNT count;
    std::ptrdiff_t offset;  // from the entity, -1 for null
    int record;             // index in the dictionary's records, -1 for none

    bool operator==(const Visit&) const = default;
};
std::vector<Visit> g_visits;
void* g_entity = nullptr;
KXX_CODE g_answer_subent = 0;
int g_stop_at = -1;

std::ptrdiff_t OffsetOf(const void* address) {
    if (address == nullptr) return -1;
    return static_cast<const char*>(address) - static_cast<const char*>(g_entity);
}

KXX_CODE Record(void* entity, MDA_COUNT count, int code, void* address, const DDF_FIELD* field) {
    // Addresses from the entity's start up to 128 bytes on are stored as offsets. Anything else
    // that is not null, such as an array in a block of its own, is stored as -2, because its
    // distance from the entity changes from run to run.
    const bool inside =
        address != nullptr && address >= entity && address < static_cast<char*>(entity) + 128;
    g_visits.push_back({code, count, inside ? OffsetOf(address) : (address ? -2 : -1),
                        field ? static_cast<int>(field - tst::kDict.fld_data) : -1});
    // The notice is recorded before the stop is considered, so stopping at 2 leaves two visits in
    // the list. The default of -1 never matches a size.
    if (static_cast<int>(g_visits.size()) == g_stop_at) return KXX_STATUS_STOP;
    if (code == MDA_WALK_SUBENT) return g_answer_subent;
    return 0;
}

class FieldWalk : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        model_ = NewModel(MDA_MEMORY_ONLY);
        g_visits.clear();
        g_answer_subent = 0;
        g_stop_at = -1;
    }
    void* Malloc(MDA_TF tf) {
        void* e = nullptr;
        EXPECT_EQ(mda_MallocEntity2(0, model_, tf, &e), 0);
        // Offsets are taken from the entity allocated last, so a test with several entities has to
        // walk the newest one if it compares offsets.
        g_entity = e;
        return e;
    }
    int model_ = 0;
};

TEST_F(FieldWalk, FieldsLandWhereTheOwningCodeDeclaresThem) {
    auto* b = static_cast<tst::Body*>(Malloc(tst::kBody));
    b->shape.selector = 2;  // the pair
    ASSERT_EQ(mda_TraverseEntity(0, b, Record), 0);
    // With nfaces 0 the structure array still gives a begin and an end notice, both without an
    // address. Selector 2 leads to the pair, a structure inside the union with notices of its own.
    // The sub-entity is walked with the records of its own kind, 0 and 1, and closes with its own
    // end notice, which is why that code appears twice.
    const std::vector<Visit> expect = {
        {MDA_WALK_COUNT, 1, offsetof(tst::Body, nfaces), 16},
        {MDA_WALK_BEGIN_STRUCT, 0, -1, tst::kFaces},
        {MDA_WALK_END_STRUCT, 0, -1, tst::kFaces + 4},
        {MDA_WALK_BEGIN_UNION, 1, offsetof(tst::Body, shape), tst::kShape},
        {MDA_WALK_BEGIN_STRUCT, 1, offsetof(tst::Body, shape.pair), tst::kShape + 3},
        {DDF_INT, 1, offsetof(tst::Body, shape.pair.a), tst::kShape + 4},
        {DDF_INT, 1, offsetof(tst::Body, shape.pair.b), tst::kShape + 5},
        {MDA_WALK_END_STRUCT, 0, -1, -1},
        {MDA_WALK_END_UNION, 0, -1, -1},
        {MDA_WALK_SUBENT, 1, offsetof(tst::Body, sub), tst::kSubRec},
        {DDF_INT, 1, offsetof(tst::Body, sub.a), 0},
        {DDF_DOUBLE, 1, offsetof(tst::Body, sub.b), 1},
        {MDA_WALK_END, 0, -1, -1},
        {DDF_CHAR, 1, offsetof(tst::Body, c), 31},
        {DDF_FLOAT, 1, offsetof(tst::Body, f), 32},
        {MDA_WALK_END, 0, -1, -1},
    };
    EXPECT_EQ(g_visits, expect);
    // The walk computes addresses from the dictionary while the tests use C++ structures, so the
    // two layouts must agree down to their total size.
    EXPECT_EQ(tst::kDict.ent_sizes[tst::kBodyTfi], sizeof(tst::Body));
    EXPECT_EQ(tst::kDict.ent_sizes[tst::kCurveTfi], sizeof(tst::Curve));
    EXPECT_EQ(tst::kDict.ent_sizes[tst::kPointTfi], sizeof(tst::Point));
    mda_FreeEntity(0, b);
}

TEST_F(FieldWalk, CountsSizeThePlainArraysAndFreeingEmptiesThem) {
    auto* c = static_cast<tst::Curve*>(Malloc(tst::kCurve));
    c->ncoef = 3;
    ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, c, Record), 0);
    // The walk itself computes order as it passes, here 3 + 1. The grid behind it relies on that
    // value: 3 rows of 4 give the 12 elements expected below.
    EXPECT_EQ(c->order, 4);  // the let program
    std::size_t bytes = 0;
    mda_GetArraySize(MDA_GETSIZE_PLAIN, c->coefs, &bytes);
    EXPECT_EQ(bytes, 12 * sizeof(double));
    const Visit grid{DDF_DOUBLE, 12, -2, 12};
    EXPECT_NE(std::find(g_visits.begin(), g_visits.end(), grid), g_visits.end());
    EXPECT_EQ(c->grid[2][3], 0.0);

    // The arrays were allocated for a count of 3. Setting the count to 0 first shows that the
    // freeing walk releases them and clears their slots whatever the count says now.
    c->ncoef = 0;
    ASSERT_EQ(mda_TraverseEntity(MDA_WALK_FREE, c, Record), 0);
    EXPECT_EQ(c->coefs, nullptr);
    EXPECT_EQ(c->refs, nullptr);
    EXPECT_EQ(c->grid, nullptr);
    EXPECT_EQ(mda__Block(c)->next, nullptr);  // nothing left chained
    mda_FreeEntity(0, c);
}

TEST_F(FieldWalk, ReallocatingKeepsContentsAndACountAboveTheBlockIsClamped) {
    auto* c = static_cast<tst::Curve*>(Malloc(tst::kCurve));
    c->ncoef = 1;
    ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, c, Record), 0);
    c->coefs[3] = 9.0;
    c->ncoef = 2;
    g_visits.clear();
    // A count of 2 asks for 8 coefficients, but the block was made for 4. Reporting 4 keeps a
    // callback from running past the end until a reallocating walk has enlarged the block.
    ASSERT_EQ(mda_TraverseEntity(0, c, Record), 0);  // no resize: the block still holds 4
    EXPECT_EQ(g_visits[1].count, 4);
    // Growing from 4 to 8 coefficients keeps the old ones, so coefs[3] is still 9, and fills the
    // new ones with zero.
    ASSERT_EQ(mda_TraverseEntity(MDA_WALK_REALLOC, c, Record), 0);
    EXPECT_EQ(c->coefs[3], 9.0);
    EXPECT_EQ(c->coefs[7], 0.0);
    mda_FreeEntity(0, c);
}

TEST_F(FieldWalk, UnionSelectorPicksTheMember) {
    const struct {
        std::uint16_t selector;
        // Selector 7 belongs to no member. The union is then opened and closed with nothing in
        // between.
        int record;
    } cases[] = {{0, tst::kShape + 1}, {1, tst::kShape + 2}, {7, -1}};
    for (const auto& c : cases) {
        auto* b = static_cast<tst::Body*>(Malloc(tst::kBody));
        b->shape.selector = c.selector;
        g_visits.clear();
        ASSERT_EQ(mda_TraverseEntity(0, b, Record), 0);
        // Index 3 is the union's begin, after the face count and the begin and end of the empty
        // face array. A member, if there is one, follows at 4 and moves the union's end to 5.
        EXPECT_EQ(g_visits[3].code, MDA_WALK_BEGIN_UNION);
        if (c.record >= 0) {
            EXPECT_EQ(g_visits[4].record, c.record);
            EXPECT_EQ(g_visits[4].offset,
                      static_cast<std::ptrdiff_t>(offsetof(tst::Body, shape.i)));
        }
        EXPECT_EQ(g_visits[c.record >= 0 ? 5 : 4].code, MDA_WALK_END_UNION);
        mda_FreeEntity(0, b);
    }
}

TEST_F(FieldWalk, StructureArrayElementsAreWalkedInTheirBlock) {
    auto* b = static_cast<tst::Body*>(Malloc(tst::kBody));
    b->nfaces = 2;
    ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, b, mda__DefaultEntity), 0);
    EXPECT_EQ(b->nfaces, 0);  // defaulting resets counts
    // The count has to be set again because the defaulting walk has just reset it; otherwise the
    // next walk would allocate no faces.
    b->nfaces = 2;
    ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, b, Record), 0);
    ASSERT_NE(b->faces, nullptr);
    int begins = 0, areas = 0;
    for (const Visit& v : g_visits) {
        begins += v.code == MDA_WALK_BEGIN_STRUCT && v.record == tst::kFaces ? 1 : 0;
        areas += v.code == DDF_DOUBLE && v.record == tst::kFaces + 1 ? 1 : 0;
    }
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(areas, 2);
    mda_FreeEntity(0, b);
}

TEST_F(FieldWalk, SubEntityCanBePassedOverAndAStopEndsEverything) {
    auto* b = static_cast<tst::Body*>(Malloc(tst::kBody));
    // Skipping leaves out the sub-entity's fields together with its end notice, so just the body's
    // own end remains.
    g_answer_subent = KXX_STATUS_SKIP;
    ASSERT_EQ(mda_TraverseEntity(0, b, Record), 0);
    int ends = 0;
    for (const Visit& v : g_visits) ends += v.code == MDA_WALK_END ? 1 : 0;
    EXPECT_EQ(ends, 1);

    g_visits.clear();
    g_stop_at = 2;
    // A walk that is broken off must leave the shared counter pointer as it found it, or the next
    // walk would start from the wrong place.
    MDA_COUNT* counters = ddf__Counters;
    EXPECT_EQ(mda_TraverseEntity(0, b, Record), KXX_STATUS_STOP);
    EXPECT_EQ(g_visits.size(), 2u);
    EXPECT_EQ(ddf__Counters, counters);
    mda_FreeEntity(0, b);
}

TEST_F(FieldWalk, KindWithOnlyItsEndRecordGivesOneCallback) {
    auto* p = static_cast<tst::Point*>(Malloc(tst::kPoint));
    // This calls the inner walk directly with the record at which the point's fields end, so there
    // is nothing to visit before the closing notice.
    ASSERT_EQ(mda__TraverseEntity(0, p, p + 1, &tst::kDict.fld_data[6], Record), 0);
    ASSERT_EQ(g_visits.size(), 1u);
    EXPECT_EQ(g_visits[0].code, MDA_WALK_END);
    mda_FreeEntity(0, p);
}

TEST_F(FieldWalk, ModelWalkSkipsDeletedEntitiesInEitherOrder) {
    MDA_PTR p[3];
    for (MDA_PTR& ptr : p) {
        void* e = nullptr;
        // The entities are not unlocked here, so the model walk and the delete below both work on
        // entities that are still locked.
        ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_WRITE, model_, tst::kPoint, &e, &ptr), 0);
    }
    ASSERT_EQ(mda__FreePtr(0, p[1]), 0);
    // Static storage lets the lambda use the list without capturing it, which it must not do to
    // convert to a plain function pointer.
    static std::vector<MDA_PTR> seen;
    auto visit = [](MDA_PTR ptr) {
        seen.push_back(ptr);
        return 0;
    };
    seen.clear();
    EXPECT_EQ(mda_TraverseModel(0, model_, visit), 0);
    EXPECT_EQ(seen, (std::vector<MDA_PTR>{p[0], p[2]}));
    seen.clear();
    // Option 1 reverses the order. In both directions the deleted middle entity is passed over,
    // and a callback that returns a value other than 0 ends the walk with KXX_STATUS_STOP.
    EXPECT_EQ(mda_TraverseModel(1, model_, visit), 0);
    EXPECT_EQ(seen, (std::vector<MDA_PTR>{p[2], p[0]}));
    EXPECT_EQ(mda_TraverseModel(0, model_, [](MDA_PTR) { return 1; }), KXX_STATUS_STOP);
}

// A kind of two UNSIZED fields: a plain double array and a structure array, sized by their
// blocks alone.
constexpr std::array<DDF_FIELD, 5> kUnsized = [] {
    std::array<DDF_FIELD, 5> r = {
        tst::Rec(DDF_DOUBLE, 0, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, 0, 1, tst::E(0)),
        tst::Rec(DDF_STRUCT, 1, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, 8, 1, tst::E(0), {}, 2),
        tst::Scalar(DDF_DOUBLE, 2), tst::End(DDF_ENDSTRUCT), tst::End(DDF_ENDENT)};
    return r;
}();
// The second pointer slot lies behind the 16 bytes in front of the fields and the first pointer.
// In the record above, the same place is offset 8, counted from the first field.
constexpr std::size_t kItemsSlot = 16 + sizeof(void*);

KXX_CODE AttachItems(void* entity, MDA_COUNT count, int code, void* address,
                     const DDF_FIELD* field) {
    Record(entity, count, code, address, field);
    // The walk announces the empty structure array before it visits elements. Allocating now
    // through mda__TraverseAddr, the slot being walked, is what gives the array its elements: the
    // walk then reads the count from the new block, three doubles for elements of one double each.
    if (code == MDA_WALK_BEGIN_STRUCT && count == 0 && address == nullptr)
        mda_Malloc(0, entity, 3 * sizeof(double), mda__TraverseAddr);
    return 0;
}

TEST_F(FieldWalk, UnsizedFieldsTakeTheirCountFromTheBlock) {
    void* e = nullptr;
    // The entity is built by hand, since its kind is not in the dictionary: 16 bytes in front and
    // two pointer slots. That is also why the walk below gets the data address and the records
    // directly.
    ASSERT_EQ(mda_Malloc(0, nullptr, 16 + 2 * sizeof(void*), &e), 0);
    g_entity = e;
    auto** vals = reinterpret_cast<double**>(static_cast<char*>(e) + 16);
    ASSERT_EQ(mda_Malloc(0, e, 5 * sizeof(double), vals), 0);
    std::uint32_t dims[4] = {};
    int ndims = 0;
    // No count field exists, so the dimension comes from the block: 5 * 8 bytes divided by 8 per
    // double is 5.
    mda_GetFieldDims(&kUnsized[0], *vals, dims, &ndims);
    EXPECT_EQ(ndims, 1);
    EXPECT_EQ(dims[0], 5u);

    ASSERT_EQ(mda__TraverseEntity(MDA_WALK_ALLOCATE, e, static_cast<char*>(e) + 16, kUnsized.data(),
                                  AttachItems),
              0);
    std::vector<int> codes;
    for (const Visit& v : g_visits) codes.push_back(v.code);
    // The announcement, then three elements with no begin notice for the first.
    EXPECT_EQ(codes, (std::vector<int>{DDF_DOUBLE, 11, 5, 12, 11, 5, 12, 11, 5, 12, 19}));
    EXPECT_EQ(g_visits[0].count, 5);
    EXPECT_NE(*reinterpret_cast<void**>(static_cast<char*>(e) + kItemsSlot), nullptr);
    mda_FreeEntity(0, e);
}

// Defaulting an entity leaves every byte of it as the walk with the default of each field does,
// whatever the bytes held before, also those between its fields, and whether the kind is
// defaulted from what its records place or walked.
TEST_F(FieldWalk, DefaultingLeavesTheBytesTheFieldWalkLeaves) {
    for (const MDA_TF tf : {tst::kPoint, tst::kCurve, tst::kBody}) {
        for (const unsigned char fill : {0x00, 0xA5, 0xFF}) {
            SCOPED_TRACE(std::to_string(tf) + " " + std::to_string(fill));
            // Both entities get the same starting bytes. One is defaulted directly and the other
            // by the walk, and the results are then compared.
            void* e[2] = {Malloc(tf), Malloc(tf)};
            const MDA_MBLOCK* block = mda__Block(e[0]);
            ASSERT_EQ(block->next, nullptr);
            // The size is what remains of the block after its own header and the entity header, so
            // the comparison also covers padding and any space behind the last field. This holds
            // only while the entity is a single block, which the check above ensures.
            const std::size_t size = block->size - kMBlockHdr - sizeof(MDA_ENTITY_HEADER);
            for (void* x : e) {
                auto* data = static_cast<unsigned char*>(x) + sizeof(MDA_ENTITY_HEADER);
                std::memset(data, fill, size);
                if (tf != tst::kPoint) {  // slots and counts the walk follows stay empty
                    std::memset(data, 0, size);
                    // Filling every third byte still puts stray values between the fields. Counts
                    // and pointers are emptied afterwards, because the walk would otherwise take
                    // them as array sizes and addresses. The point has no such members and is
                    // filled completely.
                    for (std::size_t i = 0; i < size; i += 3) data[i] = fill;
                    if (tf == tst::kCurve) {
                        auto* c = static_cast<tst::Curve*>(x);
                        c->ncoef = 0;
                        c->coefs = nullptr;
                        c->name = nullptr;
                        c->refs = nullptr;
                        c->grid = nullptr;
                    } else {
                        auto* b = static_cast<tst::Body*>(x);
                        b->nfaces = 0;
                        b->faces = nullptr;
                    }
                }
            }
            ASSERT_EQ(mda_DefaultEntity(0, e[0]), 0);
            ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, e[1], mda__DefaultEntity), 0);
            EXPECT_EQ(std::memcmp(static_cast<char*>(e[0]) + sizeof(MDA_ENTITY_HEADER),
                                  static_cast<char*>(e[1]) + sizeof(MDA_ENTITY_HEADER), size),
                      0);
            // Equal bytes would also result if both ways went wrong in the same manner, so the
            // point is checked against known values as well.
            if (tf == tst::kPoint) {
                const auto* p = static_cast<const tst::Point*>(e[0]);
                EXPECT_EQ(p->xyz[0], 0.0);
                EXPECT_EQ(p->xyz[2], 0.0);
                EXPECT_EQ(p->tag, 7);
            }
            for (void* x : e) mda_FreeEntity(0, x);
        }
    }
}

}  // namespace
