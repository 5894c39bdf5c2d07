// The common edge of two patch surfaces: side codes, how the sides run, the side curves in the
// caller's array, the degenerate-side path, and the refusals.
#include <cstring>
#include <vector>

#include "host/kernel/patch_surfaces.h"
#include "host/kernel/surface_sides.h"
#include "hulgmt/tests/hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

namespace hk = host::kernel;
namespace ua = host::kernel::utilit_at;

class CommonEdgeTest : public HulgmtTest {
  protected:
    // A one-patch bilinear surface by its corners at parameters (0, 0), (0, 1), (1, 1), (1, 0); its
    // data position.
    int quad(V3 c1, V3 c2, V3 c3, V3 c4) {
        hk::Patch p;
        p.per_row = 2;
        p.rows = 2;
        p.samples_u = p.samples_v = 2;
        p.poles = {c1, c4, c2, c3};  // row v = 0 (u = 0, 1), then row v = 1
        int e = 0, index = 0, form = 0, ier = 0;
        EXPECT_EQ(hk::make_patch_surface(model(), hk::patch_record(1, 1, std::span(&p, 1)), &e), 0);
        EXPECT_EQ(adrsur(&e, &index, &form, &ier), 0);
        return index;
    }
    void set_inputs(double tol) {
        auto u = hk::utilit();
        std::memset(u.data(), 0, u.size());
        std::memcpy(u.data() + ua::kTolerance, &tol, sizeof tol);
        // Each corner's indices: the first is 2 at corners 3 and 4, the second at corners 2 and 3.
        const int first[4] = {1, 1, 2, 2}, second[4] = {1, 2, 2, 1};
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 4; ++c) {
                std::memcpy(u.data() + ua::kFirstIndices + 4 * (4 * s + c), &first[c], 4);
                std::memcpy(u.data() + ua::kSecondIndices + 4 * (4 * s + c), &second[c], 4);
            }
    }
    int result_int(std::size_t at) {
        int v = 0;
        std::memcpy(&v, hk::utilit().data() + at, 4);
        return v;
    }
    bool flag(std::size_t at) { return hk::utilit()[at] != 0; }
    int test(int a, int b, int& ier) {
        const int unused = 0;
        return cctest(&a, &unused, &b, &unused, hk::utilit().data() ? host::table_anchor() : nullptr, &ier);
    }
    std::vector<double> curves() {
        const int place = result_int(ua::kCurvesPlace), n = result_int(ua::kCurvesLength);
        const double* v = host::table_at<double>(host::table_anchor(), place, 8);
        return {v, v + n};
    }
    void free_curves() {
        int h = result_int(ua::kCurvesHandle), ier = 0;
        if (h) detes(&h, &ier);
    }
};

// The shared edge from (1, 0, 0) to (1, 1, 0), as the side curve of each surface.
const std::vector<double> kSharedEdges = {2, 1, 0, 0, 1, 1, 0, 2, 1, 0, 0, 1, 1, 0};

struct EdgeCase {
    const char* name;
    std::array<V3, 4> second;
    int first_side, second_side;
    bool crossed, opposite;
    std::vector<double> curves;
};

TEST_F(CommonEdgeTest, SharedEdgeGivesSideCodesRunsAndBothCurves) {
    const std::vector<EdgeCase> cases = {
        {"same parameters", {{{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}}}, 3, 1, false, true, kSharedEdges},
        // Parameters turned: the edge is the second surface's side of second parameter 0.
        {"turned", {{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}}, 3, 2, true, false,
         {2, 1, 0, 0, 1, 1, 0, 2, 1, 0, 0, 1, 1, 0}},
        // A triangle: its side 3 collapses to a point, which takes the side-curve path.
        {"triangle", {{{1, 0, 0}, {1, 1, 0}, {2, 0.5, 0}, {2, 0.5, 0}}}, 3, 1, false, true, kSharedEdges},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int a = quad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
        const int b = quad(c.second[0], c.second[1], c.second[2], c.second[3]);
        set_inputs(1e-9);
        int ier = -1;
        ASSERT_EQ(test(a, b, ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(result_int(ua::kSideCodes), c.first_side);
        EXPECT_EQ(result_int(ua::kSideCodes + 4), c.second_side);
        EXPECT_EQ(flag(ua::kCrossed), c.crossed);
        EXPECT_EQ(flag(ua::kOpposite), c.opposite);
        EXPECT_FALSE(flag(ua::kThird));
        EXPECT_EQ(result_int(ua::kDirection), c.first_side % 2 + 1);
        const std::vector<double> got = curves();
        ASSERT_EQ(got.size(), c.curves.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.curves[i], 1e-12) << i;
        free_curves();
    }
}

TEST_F(CommonEdgeTest, TriangleSideCurvesAreComparedPairByPair) {
    const int a = quad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
    const int b = quad({1, 0, 0}, {1, 1, 0}, {2, 0.5, 0}, {2, 0.5, 0});
    set_inputs(1e-9);
    host::journal::record(true);
    int ier = 0;
    ASSERT_EQ(test(a, b, ier), 0) << ier;
    EXPECT_EQ(host::journal::count("PERIF"), 8);
    // The second surface's collapsed side is not compared: three of its sides for each of four.
    EXPECT_EQ(host::journal::count("COMCRV"), 12);
    free_curves();
}

TEST_F(CommonEdgeTest, DistanceEqualToTheToleranceCoincides) {
    const int a = quad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
    const int b = quad({1.5, 0, 0}, {1.5, 1, 0}, {2.5, 1, 0}, {2.5, 0, 0});
    set_inputs(0.5);
    int ier = 0;
    ASSERT_EQ(test(a, b, ier), 0) << ier;
    EXPECT_EQ(result_int(ua::kSideCodes), 3);
    EXPECT_EQ(result_int(ua::kSideCodes + 4), 1);
    free_curves();
}

TEST_F(CommonEdgeTest, NoCommonSideIsRefused) {
    struct Refusal {
        const char* name;
        std::array<V3, 4> second;
        int code;
    } cases[] = {
        {"one corner", {{{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}}}, 39},
        {"diagonal corners", {{{0, 0, 0}, {-1, 0.5, 0}, {1, 1, 0}, {0.5, -1, 0}}}, 15},
        {"apart", {{{5, 5, 0}, {5, 6, 0}, {6, 6, 0}, {6, 5, 0}}}, 39},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const int a = quad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
        const int b = quad(c.second[0], c.second[1], c.second[2], c.second[3]);
        set_inputs(1e-9);
        int ier = 0;
        EXPECT_EQ(test(a, b, ier), 1);
        EXPECT_EQ(ier, c.code);
    }
}

TEST_F(CommonEdgeTest, HostFailureEndsTheTestWithItsCode) {
    for (const char* r : {"SUREXT", "LONISO", "PERIF", "COMCRV", "ALTES"}) {
        SCOPED_TRACE(r);
        const int a = quad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
        const int b = quad({1, 0, 0}, {1, 1, 0}, {2, 0.5, 0}, {2, 0.5, 0});
        set_inputs(1e-9);
        host::journal::fail(r, 77);
        int ier = 0;
        EXPECT_EQ(test(a, b, ier), 1);
        EXPECT_EQ(ier, std::string(r) == "ALTES" ? 36 : 77);
        host::journal::reset();
    }
}

}  // namespace
}  // namespace hulgmt_test
