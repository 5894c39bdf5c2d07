// The records of the elements cutting a skin, from the declared intersection kernel, and the
// state cleared when a relimit is left.
#include "skinf_fixture.h"

using namespace skinf_test;
using host::kernel::Answer;
namespace st = skinf::area::stacks;

namespace {
const host::Bound<int(int*)> skgrfn{"SKINF", "SKGRFN"};
}  // namespace

// Each case declares one kernel answer for the pair of skins and reads back the list that skgrcp
// fills. Records come out with the last element first. A kernel code such as 5 is returned as a
// failure although the records were made, while 2997 leaves the list empty. An answer without
// elements ends with 20012, whether its element list is empty or absent.
TEST_F(SkinfTest, IntersectionElementsBecomeResultRecordsWithTheirSides) {
    struct Case {
        const char* name;
        bool lists;
        std::vector<std::int32_t> elements;
        int code, result, ier;
        std::vector<std::array<int, 3>> records;
    };
    const std::vector<std::int32_t> two{s_.edge, s_.curve};
    const Case cases[] = {
        {"two elements, the last first", true, two, 0, 0, 0, {{s_.curve, 1, -1}, {s_.edge, -1, -1}}},
        {"another kernel code after the records", true, two, 5, 1, 5, {{s_.curve, 1, -1}, {s_.edge, -1, -1}}},
        {"2997 makes no record", true, two, 2997, 1, 2997, {}},
        {"no element", true, {}, 0, 1, 20012, {}},
        {"no list and no code", false, {}, 0, 1, 20012, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        Answer a;
        a.code = c.code;
        // The first list holds the elements and the other two their sides, matched by position:
        // the edge has 1 and -1, the curve -1 and -1.
        if (c.lists) a.lists = {c.elements, {1, -1}, {-1, -1}};
        host::kernel::declare("GSCXSK", host::kernel::key_of({s_.skin_a, s_.skin_b}), a);
        const int size = 36, sign_a = -1, sign_b = 1;
        int hrec = 0, ier = 0;
        ASSERT_EQ(gusini(&size, &hrec, &ier), 0);
        // Skin A goes in with sign 1 and skin B with -1. Under 1 the kernel's side is reversed and
        // under -1 it is kept, so the curve's (-1, -1) is recorded as (1, -1) and the edge's (1,
        // -1) as (-1, -1).
        EXPECT_EQ(skgrcp(&s_.skin_a, &sign_b, &s_.skin_b, &sign_a, &hrec, &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        int n = 0, esize = 0;
        ASSERT_EQ(gusinf(&hrec, &esize, &n, &ier), 0);
        ASSERT_EQ(std::size_t(n), c.records.size());
        for (int i = 1; i <= n; ++i) {
            // A record is nine big-endian words of 4 bytes: the element, its two sides, then six
            // words that must be zero.
            unsigned char r[36];
            ASSERT_EQ(gusrea(&hrec, &i, r, &ier), 0);
            const auto& want = c.records[std::size_t(i) - 1];
            for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(int(host::load_be32(r + 4 * k)), want[k]);
            for (std::size_t k = 3; k < 9; ++k) EXPECT_EQ(host::load_be32(r + 4 * k), 0u);
        }
        free_list(hrec);
        guerjo();
    }
}

// A side list shorter than the element list spoils the whole answer: with {1} the edge still has
// both its sides, yet no record is made for it either.
TEST_F(SkinfTest, IntersectionElementsWithoutTheirSidesMakeNoRecord) {
    const std::vector<std::int32_t> two{s_.edge, s_.curve};
    for (const auto& sides : {std::vector<std::vector<std::int32_t>>{{1}, {-1, -1}}, {{1, -1}, {}}}) {
        host::kernel::reset();
        Answer a;
        a.lists = {two, sides[0], sides[1]};
        host::kernel::declare("GSCXSK", host::kernel::key_of({s_.skin_a, s_.skin_b}), a);
        const int size = 36, one = 1;
        int hrec = 0, ier = 0, n = 0, esize = 0;
        ASSERT_EQ(gusini(&size, &hrec, &ier), 0);
        EXPECT_EQ(skgrcp(&s_.skin_a, &one, &s_.skin_b, &one, &hrec, &ier), 1);
        EXPECT_EQ(ier, 4);
        ASSERT_EQ(gusinf(&hrec, &esize, &n, &ier), 0);
        EXPECT_EQ(n, 0);
        free_list(hrec);
    }
}

TEST_F(SkinfTest, ARecordListOfAnotherSizeIsRefused) {
    const int size = 32, one = 1;
    int hrec = 0, ier = 0;
    ASSERT_EQ(gusini(&size, &hrec, &ier), 0);
    // Recording starts before the call, so the count of 0 shows that the wrong size is refused
    // without asking the kernel.
    host::journal::record(true);
    EXPECT_EQ(skgrcp(&s_.skin_a, &one, &s_.skin_b, &one, &hrec, &ier), 1);
    EXPECT_EQ(ier, 4);
    EXPECT_EQ(host::journal::count("GSCXSK"), 0);
    free_list(hrec);
}

TEST_F(SkinfTest, LeavingARelimitClearsTheSelectionAndThePointLists) {
    const int eight = 8, twenty = 20, one = 1;
    int ends = 0, kept = 0, ier = 0;
    ASSERT_EQ(gusini(&eight, &ends, &ier), 0);
    ASSERT_EQ(gusini(&twenty, &kept, &ier), 0);
    set(skinf::area::kStacks, st::kEndPts, ends);
    set(skinf::area::kStacks, st::kEdgesKept, kept);
    const unsigned char rec[32] = {1};
    push(stack(st::kRadPts), rec);
    push(ends, rec);
    push(kept, rec);
    // Each word gets its own number, which is never zero, so a word left uncleared shows up.
    for (int w = 1; w <= skinf::area::kSelectionWords; ++w) set(skinf::area::kSelection, w, w);
    ASSERT_EQ(gictmm(&one, &ier), 0);
    EXPECT_EQ(skgrfn(&ier), 0);
    for (int w = 1; w <= skinf::area::kSelectionWords; ++w) EXPECT_EQ(get(skinf::area::kSelection, w), 0) << w;
    // The lists are emptied but not freed: their handles still work here, and the test frees the
    // two it made.
    for (int l : {stack(st::kRadPts), ends, kept}) EXPECT_TRUE(items(l).empty());
    EXPECT_EQ(model().g(host::model::ges::kTempMode), 0);
    free_list(ends);
    free_list(kept);
    set(skinf::area::kStacks, st::kEndPts, 0);
    set(skinf::area::kStacks, st::kEdgesKept, 0);
    // A list that is not there ends it with the host's error.
    EXPECT_EQ(skgrfn(&ier), 1);
    guerjo();
}
