// Boundary curves of faces and skins handed out as copies in a host array.
#include <vector>

#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/model/support_boundaries.h"
#include "host/tests/kernel_curve_fixture.h"

namespace {

namespace hm = host::model;

// Makes square and triangular faces and a skin in model slot 1, asks gsfgbd for their boundary
// curves and compares the returned curves with the sides the faces were made from. The helpers
// hand element numbers on to each other: the plane comes first, square_face builds sides and a
// face on it, boundary fetches the curves and same_block compares two elements by their data. A
// deliberately broken composite shows what a refused call leaves behind.
class SupportBoundariesTest : public KernelCurveTest {
  protected:
    // Sides run round from (x0, 0), so sides[1] lies on x = x0 + 1 and sides[3] on x = x0. A
    // non-zero shared takes the place of sides[3]; with x0 = 1 that is the x = 1 edge of the
    // square made at x0 = 0.
    int square_face(int basis, double x0, std::vector<int>& sides, int shared = 0) {
        const P3 c[4] = {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0}};
        sides.clear();
        for (int i = 0; i < 4; ++i)
            sides.push_back(i == 3 && shared ? shared : line(c[i], c[(i + 1) % 4]));
        int e = 0;
        EXPECT_EQ(hm::make_face(*hm::slot(1), basis, sides, &e), 0);
        return e;
    }
    std::vector<int> boundary(int support, int* ier) {
        const void* base = host::table_anchor();
        int d[3] = {-1, -1, -1};
        std::vector<int> out;
        if (gsfgbd(&one_, &support, base, d, ier)) return out;
        const int* items = host::table_at<int>(base, d[1] + 1, 4);
        out.assign(items, items + d[2]);
        int e = 0;
        // The items are copied out by now, before giares gives up the array they came from. Its
        // status goes to e, so ier keeps the result of gsfgbd.
        if (d[0]) giares(&d[0], &e);
        return out;
    }
    bool same_block(int a, int b) {
        const auto ba = hm::block(hm::record(*hm::slot(1), a)),
                   bb = hm::block(hm::record(*hm::slot(1), b));
        // With both ends given for both blocks, different lengths compare unequal instead of the
        // shorter one being read past its end.
        return std::equal(ba.begin(), ba.end(), bb.begin(), bb.end());
    }
};

TEST_F(SupportBoundariesTest, FacesGiveCopiesOfTheirSidesAndSkinsTheirOuterOnes) {
    const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
    int basis = 0, ier = 0;
    ASSERT_EQ(hm::make_plane(*hm::slot(1), z0, &basis), 0);
    std::vector<int> left_sides, right_sides;
    const int left = square_face(basis, 0, left_sides);
    // The right square shares the left one's side x = 1.
    const int right = square_face(basis, 1, right_sides, left_sides[1]);
    const auto copies = boundary(left, &ier);
    ASSERT_EQ(ier, 0);
    ASSERT_EQ(copies.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(copies[i], left_sides[i]);
        EXPECT_TRUE(same_block(copies[i], left_sides[i]));
    }
    // Each square lists 4 sides; the shared one is in both lists and drops out of both, so 8 - 2 =
    // 6 remain.
    int skin = 0;
    const std::vector<int> faces{left, right}, senses{1, 1};
    ASSERT_EQ(hm::make_skin(*hm::slot(1), faces, senses, false, &skin), 0);
    EXPECT_EQ(boundary(skin, &ier).size(), 6u);  // the shared side is inside the skin
    const int l = line({0, 0, 0}, {1, 0, 0});
    boundary(l, &ier);
    EXPECT_EQ(ier, hm::err::kWrongKind);
}

TEST_F(SupportBoundariesTest, CompositeSidesGetMembersOfTheirOwn) {
    const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
    int basis = 0, ier = 0, cc = 0, face = 0;
    ASSERT_EQ(hm::make_plane(*hm::slot(1), z0, &basis), 0);
    std::vector<int> members{line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {1, 1, 0})};
    const int n = 2;
    ASSERT_EQ(gcwccv(&one_, &n, members.data(), &cc, &ier), 0);
    // The composite covers two edges of the triangle and one line closes it, so the face has 2
    // sides, not 3.
    const std::vector<int> sides{cc, line({1, 1, 0}, {0, 0, 0})};
    ASSERT_EQ(hm::make_face(*hm::slot(1), basis, sides, &face), 0);
    const auto copies = boundary(face, &ier);
    ASSERT_EQ(copies.size(), 2u);
    int count = 0, got[2] = {};
    ASSERT_EQ(gsntcc(&one_, &copies[0], &count, &ier), 0);
    ASSERT_EQ(gsctcc(&one_, &copies[0], &count, got, &ier), 0);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(got[i], members[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(same_block(got[i], members[static_cast<std::size_t>(i)]));
    }
}

TEST_F(SupportBoundariesTest, ACompositeSideListingItselfIsADamagedModel) {
    const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
    int basis = 0, ier = 0, cc = 0, face = 0;
    ASSERT_EQ(hm::make_plane(*hm::slot(1), z0, &basis), 0);
    const int member = line({0, 0, 0}, {1, 0, 0}), n = 1;
    ASSERT_EQ(gcwccv(&one_, &n, &member, &cc, &ier), 0);
    const std::vector<int> sides{cc, line({1, 0, 0}, {0, 0, 0})};
    ASSERT_EQ(hm::make_face(*hm::slot(1), basis, sides, &face), 0);
    // The member word of the composite now names the composite itself.
    hm::Word* r = hm::record(*hm::slot(1), cc);
    hm::set32(r[hm::kHeaderWords + 1], 0, cc);
    // Taken just before the call, so any higher element number can only come from the call itself.
    const int before = hm::slot(1)->elements();
    EXPECT_TRUE(boundary(face, &ier).empty());
    EXPECT_EQ(ier, hm::err::kModelBroken);
    // What the refused call had made is gone again.
    for (int e = before + 1; e <= hm::slot(1)->elements(); ++e)
        EXPECT_EQ(hm::record(*hm::slot(1), e), nullptr) << e;
}

}  // namespace
