// The segments of a record of the polyhedral data of a section: which edges each record gives,
// their marks, and damaged blocks refused.
#include <cstring>

#include "hulgmt/tests/hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Runs sh2tpos on a small hand-laid polyhedral block and checks the segments it pushes and the
// marks it leaves on the edges. The block is first stored as a model element, and the tests then
// work on a pointer into the model's data, so marks written by the routine can be read back
// directly. Segments gather on one stack across calls, while the marks follow the latest record
// only.
class SolidSectionsTest : public HulgmtTest {
  protected:
    // A triangle of three vertices and three edges, record 1 holding edges 1 and 2, record 2 edge 3
    // (whose mark is set beforehand).
    std::vector<hm::Word> triangle_block() {
        // The positions are tied together. Vertices fill words 6 to 14, record 1 starts at word 15
        // and is 7 long, so record 2 starts at 22 and the edge table at 22 + 7 = 29. Nine halves
        // for three edges take 3 words, which ends the block at 31.
        std::vector<hm::Word> b(31, 0);
        auto half = [&](std::size_t slot, std::size_t k, int v) { hm::set16(b[slot - 1], 2 * (k - 1), std::int16_t(v)); };
        half(1, 1, 3);
        half(1, 3, 3);
        hm::set32(b[1], 0, 29);
        const double v[3][3] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
        for (std::size_t a = 1; a <= 3; ++a)
            for (std::size_t k = 0; k < 3; ++k) b[3 * a + 3 + k - 1] = hm::real_word(v[a - 1][k]);
        half(15, 1, 7);
        half(15, 2, 1);
        half(17, 1, 5);
        half(17, 2, 1);
        // The group begins four words into the sub-record at 17, hence word 21: a count of 2, then
        // edges 1 and 2.
        half(21, 1, 2);
        half(21, 2, 1);
        half(21, 3, 2);
        half(22, 1, 7);
        half(22, 2, 1);
        half(24, 1, 5);
        half(24, 2, 1);
        half(28, 1, 1);
        half(28, 2, 3);
        const int edges[3][2] = {{1, 2}, {2, 3}, {3, 1}};
        for (int e = 1; e <= 3; ++e) {
            const std::size_t h = 28 * 4 + 3 * std::size_t(e) - 2;
            half((h - 1) / 4 + 1, (h - 1) % 4 + 1, edges[e - 1][0]);
            half(h / 4 + 1, h % 4 + 1, edges[e - 1][1]);
            half((h + 1) / 4 + 1, (h + 1) % 4 + 1, e == 3 ? 0x8000 : 0);
        }
        return b;
    }
    hm::Word* placed(const std::vector<hm::Word>& b) {
        int e = 0;
        EXPECT_EQ(hm::add_element(model(), 99, 1, b, &e), 0);
        int index = 0, size = 0;
        const int code = kDataBlock;
        EXPECT_EQ(adres1(&e, &code, &index, &size), 1);
        return &model().data[static_cast<std::size_t>(index) - 1];
    }
    int flags(const hm::Word* b, int e) {
        // The mark is the third half of an edge's entry: for edge 1 it is half 115, in word 29.
        // Masking the signed value on return lets it compare equal to 0x8000.
        const std::size_t h = 28 * 4 + 3 * std::size_t(e);
        return hm::get16(b[(h - 1) / 4], 2 * ((h - 1) % 4)) & 0xffff;
    }
    std::vector<std::array<double, 6>> segments_of(int stack) {
        std::vector<std::array<double, 6>> out;
        int size = 0, n = 0, ier = 0;
        EXPECT_EQ(gusinf(&stack, &size, &n, &ier), 0);
        // One entry is six doubles of 8 bytes, the start point and then the end point. The size
        // must match, since each entry is read into an array of exactly that length.
        EXPECT_EQ(size, 48);
        for (int i = 1; i <= n; ++i) {
            std::array<double, 6> s{};
            EXPECT_EQ(gusrea(&stack, &i, s.data(), &ier), 0);
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(SolidSectionsTest, EachRecordGivesTheSegmentsOfItsEdgesAndMarksOnlyThose) {
    hm::Word* b = placed(triangle_block());
    int segments = 0, ier = 0;
    const int first = 1, second = 2;
    ASSERT_EQ(sh2tpos(&m_, b, b, b, &first, &segments, &ier), 0) << ier;
    auto got = segments_of(segments);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::array<double, 6>{0, 0, 0, 4, 0, 0}));
    EXPECT_EQ(got[1], (std::array<double, 6>{4, 0, 0, 0, 3, 0}));
    EXPECT_EQ(flags(b, 1), 0x8000);
    EXPECT_EQ(flags(b, 2), 0x8000);
    // Edge 3 carried a mark before the call, so 0 here shows that marks of edges outside the
    // record are cleared.
    EXPECT_EQ(flags(b, 3), 0);
    ASSERT_EQ(sh2tpos(&m_, b, b, b, &second, &segments, &ier), 0) << ier;
    got = segments_of(segments);
    // The stack number is passed in again, so the second call adds its one segment to the two
    // already there.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], (std::array<double, 6>{0, 3, 0, 0, 0, 0}));
    EXPECT_EQ(flags(b, 1), 0);
    EXPECT_EQ(flags(b, 3), 0x8000);
    free_stack(segments);
}

// A damaged record is refused before any mark is changed or any segment pushed.
TEST_F(SolidSectionsTest, DamagedBlocksAreRefusedUnchanged) {
    struct Case {
        const char* what;
        std::size_t slot, k;
        int value, record;
    };
    // Each case changes one half of a good block. A zero length would keep the walk to record 2 at
    // record 1, and a record length of 3 cannot hold a sub-record of 5 that starts two words in.
    // The last case writes a 0 where one already stands, so there only the record number 0 is
    // refused.
    for (const Case c : {Case{"record of no length", 15, 1, 0, 2}, Case{"edge beyond the table", 21, 3, 9, 1},
                         Case{"group past the data", 21, 1, 30000, 1}, Case{"vertex beyond the count", 29, 1, 7, 1},
                         Case{"sub-record past its record", 15, 1, 3, 1}, Case{"group past its sub-record", 17, 1, 4, 1},
                         Case{"record numbers count from 1", 1, 2, 0, 0}}) {
        SCOPED_TRACE(c.what);
        std::vector<hm::Word> block = triangle_block();
        hm::set16(block[c.slot - 1], 2 * (c.k - 1), std::int16_t(c.value));
        hm::Word* b = placed(block);
        int segments = 0, ier = 0;
        EXPECT_EQ(sh2tpos(&m_, b, b, b, &c.record, &segments, &ier), 1);
        EXPECT_EQ(ier, hm::err::kBadValue);
        EXPECT_EQ(segments, 0);
        // A successful call for record 1 would have cleared this mark, so its presence shows that
        // the checks come before the marking.
        EXPECT_EQ(flags(b, 3), 0x8000);
        free_stack(segments);
    }
}

}  // namespace
}  // namespace hulgmt_test
