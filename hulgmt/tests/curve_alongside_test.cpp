// Whether a curve runs along a face of one list or the other.
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class CurveAlongsideTest : public HulgmtTest {
  protected:
    // The square [0, 10] x [0, 10] at height z on a planar surface.
    int square_at(double z) {
        const int basis = plane({0, 0, z}, {1, 0, 0}, {0, 1, 0}, true);
        return face(basis, {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}});
    }
    // A line at height 0.5 from x = 1 whose samples lie every spacing along x.
    int line_with_spacing(double spacing) { return line({1, 5, 0.5}, {1 + 51 * spacing, 5, 0.5}); }
    std::array<int, 2> hits(int curve, double distance, std::vector<int> first,
                            std::vector<int> second, int expect_ier = 0) {
        int a = -1, b = -1, ier = 0;
        const int n1 = static_cast<int>(first.size()), n2 = static_cast<int>(second.size());
        sh2adf(&m_, &curve, &distance, &n1, first.data(), &n2, second.data(), &a, &b, &ier);
        EXPECT_EQ(ier, expect_ier);
        return {a, b};
    }
};

TEST_F(CurveAlongsideTest, FourAdmittedSamplesInARowMakeAHit) {
    const int f = square_at(0);
    // The first sample is never admitted: it has no previous distance to agree with. Five
    // samples over the face admit four, four admit three.
    EXPECT_EQ(hits(line_with_spacing(1.7), 1.0, {f}, {}), (std::array<int, 2>{1, 0}));
    EXPECT_EQ(hits(line_with_spacing(2.2), 1.0, {f}, {}), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(hits(line_with_spacing(1.7), 1.0, {}, {f}), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(hits(line_with_spacing(1.7), 0.4, {f}, {}), (std::array<int, 2>{0, 0}));  // too far
}

TEST_F(CurveAlongsideTest, TheNearerListWinsAndTiesGoToTheSecond) {
    const int below = square_at(0), near = square_at(0.8), level = square_at(1.0);
    const int l = line_with_spacing(1.0);
    EXPECT_EQ(hits(l, 1.0, {below}, {near}), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(hits(l, 1.0, {near}, {below}), (std::array<int, 2>{1, 0}));
    EXPECT_EQ(hits(l, 1.0, {below}, {level}), (std::array<int, 2>{0, 1}));  // both 0.5 away
    const int before = geometry_count();
    const int cc = composite({line({1, 5, 0.5}, {5, 5, 0.5}), line({5, 5, 0.5}, {9, 5, 0.5})});
    EXPECT_EQ(hits(cc, 1.0, {below}, {}), (std::array<int, 2>{1, 0}));
    EXPECT_EQ(geometry_count(), before + 3);  // the working copy is gone
}

TEST_F(CurveAlongsideTest, AnEntryThatIsNoFaceFails) {
    const int l = line_with_spacing(1.0);
    const int other = line({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(hits(l, 1.0, {other}, {}, hm::err::kWrongKind)[0], 0);
}

}  // namespace
}  // namespace hulgmt_test
