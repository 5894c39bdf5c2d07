#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "host/tests/host_fixture.h"

namespace {

struct KindCase {
    int kind;
    std::size_t size;
};

class TableKindTest : public HostTest, public ::testing::WithParamInterface<KindCase> {};

// The table's elements are reached as element index + i - 1 of an array at the base, for any
// base in host storage, including one that is not aligned to the element size.
TEST_P(TableKindTest, ElementsAreAddressedFromTheBase) {
    const auto [kind, size] = GetParam();
    EXPECT_EQ(host::table_kind_size(kind), size);
    const auto* anchor = static_cast<const unsigned char*>(host::table_anchor());
    for (std::size_t skew : {0u, 1u, 3u}) {
        const unsigned char* base = anchor + skew;
        int count = 50, index = 0, handle = 0, ier = -1;
        ASSERT_EQ(altes(base, &kind, &count, &index, &handle, &ier), 0);
        EXPECT_EQ(ier, 0);
        ASSERT_NE(handle, 0);
        unsigned char* first = host::table_at(base, index, size);
        EXPECT_EQ(first, host::table_data(handle));
        EXPECT_TRUE(host::in_arena(first, size * 50));
        for (std::size_t b = 0; b < size * 50; ++b) ASSERT_EQ(first[b], 0) << b;
        std::memset(first, 0x5A, size * 50);  // the whole table is ours to write
        ASSERT_EQ(detes(&handle, &ier), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TableKindTest,
                         ::testing::Values(KindCase{0, 1}, KindCase{2, 4}, KindCase{3, 8},
                                           KindCase{-12, 12}, KindCase{-80, 80},
                                           KindCase{-512, 512}));

// Growing by fixed steps, as the callers do, keeps what was written and gives zeros after it.
TEST_F(HostTest, GrowingATableKeepsItsContents) {
    const void* base = host::table_anchor();
    const int kind = 2;
    int count = 20, index = 0, handle = 0, ier = 0;
    ASSERT_EQ(altes(base, &kind, &count, &index, &handle, &ier), 0);
    for (int i = 0; i < count; ++i) host::store_be32(host::table_at(base, index + i, 4), 1000 + i);
    const int first_handle = handle;
    for (count = 40; count <= 200; count += 40) {
        ASSERT_EQ(altes(base, &kind, &count, &index, &handle, &ier), 0);
        EXPECT_EQ(handle, first_handle);
    }
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(host::load_be32(host::table_at(base, index + i, 4)), 1000u + i) << i;
    for (int i = 20; i < 200; ++i)
        ASSERT_EQ(host::load_be32(host::table_at(base, index + i, 4)), 0u);
    // Shrinking keeps the first elements.
    count = 5;
    ASSERT_EQ(altes(base, &kind, &count, &index, &handle, &ier), 0);
    EXPECT_EQ(host::load_be32(host::table_at(base, index + 4, 4)), 1004u);
    ASSERT_EQ(detes(&handle, &ier), 0);
}

// The host's own areas serve as bases too, so a 1-based byte index gives the table's address
// as base + index - 1.
TEST_F(HostTest, HostAreaServesAsBase) {
    const unsigned char* base = host::ensor().bytes().data();
    const int kind = 0;
    int count = 100, index = 0, handle = 0, ier = 0;
    ASSERT_EQ(altes(base, &kind, &count, &index, &handle, &ier), 0);
    EXPECT_EQ(base + index - 1, host::table_data(handle));
    ASSERT_EQ(detes(&handle, &ier), 0);
}

TEST_F(HostTest, BadTableRequestsAreRefusedAndChangeNothing) {
    const void* base = host::table_anchor();
    struct Case {
        int kind, count, code;
    };
    for (const Case& c :
         {Case{1, 10, host::err::kBadTableKind}, Case{4, 10, host::err::kBadTableKind},
          Case{2, 0, host::err::kBadLength}, Case{2, -5, host::err::kBadLength},
          Case{3, 0x7fffffff, host::err::kNoStorage}}) {
        int count = c.count, index = -7, handle = 0, ier = 0;
        EXPECT_EQ(altes(base, &c.kind, &count, &index, &handle, &ier), 1)
            << c.kind << " " << c.count;
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(handle, 0);
        EXPECT_EQ(index, -7);
    }
    // A base outside host storage could not be reached by a 32-bit index.
    int outside = 0, count = 4, index = 0, handle = 0, ier = 0;
    const int kind = 2;
    EXPECT_EQ(altes(&outside, &kind, &count, &index, &handle, &ier), 1);
    EXPECT_EQ(ier, host::err::kTableBase);
}

TEST_F(HostTest, UnknownTableHandlesAreRefused) {
    const void* base = host::table_anchor();
    const int kind = 0;
    int count = 8, index = 0, handle = 0, ier = 0;
    ASSERT_EQ(altes(base, &kind, &count, &index, &handle, &ier), 0);
    const int freed = handle;
    ASSERT_EQ(detes(&handle, &ier), 0);
    for (int h : {0, freed, 424242}) {
        EXPECT_EQ(detes(&h, &ier), 1);
        EXPECT_EQ(ier, host::err::kNoSuchTable);
    }
    // Resizing a freed table must not bring it back.
    handle = freed;
    EXPECT_EQ(altes(base, &kind, &count, &index, &handle, &ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchTable);
}

// A refused growth leaves the old table in place.
TEST_F(HostTest, RefusedGrowthKeepsTheTable) {
    const void* base = host::table_anchor();
    const int kind = -8;
    int count = 2, index = 0, handle = 0, ier = 0;
    ASSERT_EQ(altes(base, &kind, &count, &index, &handle, &ier), 0);
    std::memcpy(host::table_at(base, index, 8), "ABCDEFGH", 8);
    int huge = 0x7fffffff, index2 = index;
    EXPECT_EQ(altes(base, &kind, &huge, &index2, &handle, &ier), 1);
    EXPECT_EQ(ier, host::err::kNoStorage);
    EXPECT_EQ(index2, index);
    EXPECT_EQ(std::memcmp(host::table_data(handle), "ABCDEFGH", 8), 0);
    ASSERT_EQ(detes(&handle, &ier), 0);
}

}  // namespace
