// Common orientation and overlap of two straight curves, where the kind of overlap is plain.
#include <cmath>

#include "curve_ends_helper.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class CurveComparisonTest : public HulgmtTest {
  protected:
    std::array<V3, 2> ends(int curve) { return curve_end_points(curve); }
};

TEST_F(CurveComparisonTest, OrientationFollowsTheFirstCurve) {
    struct Case {
        const char* name;
        V3 a0, a1, b0, b1;
        bool reversed;
        bool composite = false;  // b made of two lines meeting half-way
    };
    const Case cases[] = {
        {"meeting start to start", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 5, 0}, true},
        {"meeting end to start", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 0}, false},
        {"b along a, running back", {0, 0, 0}, {10, 0, 0}, {7, 0, 0}, {3, 0, 0}, true},
        {"b along a, running with it", {0, 0, 0}, {10, 0, 0}, {3, 0, 0}, {7, 0, 0}, false},
        {"apart", {0, 0, 0}, {10, 0, 0}, {0, 3, 0}, {10, 3, 0}, false},
        {"a composite b along a, running back", {0, 0, 0}, {10, 0, 0}, {7, 0, 0}, {3, 0, 0}, true, true},
        {"a composite b meeting start to start", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 5, 0}, true, true},
        {"a composite b along a, running with it", {0, 0, 0}, {10, 0, 0}, {3, 0, 0}, {7, 0, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const V3 mid{(c.b0[0] + c.b1[0]) / 2, (c.b0[1] + c.b1[1]) / 2, (c.b0[2] + c.b1[2]) / 2};
        const int a = line(c.a0, c.a1);
        const int b = c.composite ? composite({line(c.b0, mid), line(mid, c.b1)}) : line(c.b0, c.b1);
        const int before = geometry_count();
        int ier = 0;
        ASSERT_EQ(sh2cpar(&m_, &a, &b, &ier), 0);
        const auto e = ends(b);
        const V3 start = c.reversed ? c.b1 : c.b0, end = c.reversed ? c.b0 : c.b1;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(e[0][k], start[k], 1e-9);
            EXPECT_NEAR(e[1][k], end[k], 1e-9);
        }
        EXPECT_EQ(geometry_count(), before);  // the four end points are gone again
    }
}

TEST_F(CurveComparisonTest, KindsOfOverlap) {
    const double contact = 0.01;
    struct Case {
        const char* name;
        V3 a0, a1, b0, b1;
        int kind;
    };
    const Case cases[] = {
        {"the same curve", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}, 3},
        {"b a middle piece of a", {0, 0, 0}, {10, 0, 0}, {3, 0, 0}, {6, 0, 0}, 1},
        {"a a middle piece of b", {3, 0, 0}, {6, 0, 0}, {0, 0, 0}, {10, 0, 0}, 2},
        {"the end of a over the start of b", {0, 0, 0}, {9, 0, 0}, {6, 0, 0}, {15, 0, 0}, 4},
        {"farther apart than the tolerance", {0, 0, 0}, {10, 0, 0}, {0, 0.1, 0}, {10, 0.1, 0}, 0},
        {"crossing", {0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int a = line(c.a0, c.a1), b = line(c.b0, c.b1), before = geometry_count();
        const int no_cut = 0;
        int kind = -1, ier = 0;
        ASSERT_EQ(sh2conf(&m_, &a, &b, &contact, &no_cut, &kind, &ier), 0);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(geometry_count(), before);
        const auto e = ends(a);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(e[1][k], c.a1[k], 1e-9);
    }
}

TEST_F(CurveComparisonTest, CutBackOfAnEndOverlap) {
    const int a = line({0, 0, 0}, {9, 0, 0}), b = line({6, 0, 0}, {15, 0, 0});
    const double contact = 0.01;
    const int cut = 1;
    int kind = 0, ier = 0;
    ASSERT_EQ(sh2conf(&m_, &a, &b, &contact, &cut, &kind, &ier), 0);
    EXPECT_EQ(kind, 4);
    const auto e = ends(a);
    EXPECT_NEAR(e[0][0], 0.0, 1e-9);
    EXPECT_NEAR(e[1][0], 6.0, 1e-9);  // a now ends where b starts
}

TEST_F(CurveComparisonTest, FailuresLeaveNoTemporaries) {
    const int a = line({0, 0, 0}, {9, 0, 0}), b = line({6, 0, 0}, {15, 0, 0});
    const double contact = 0.01;
    const int no_cut = 0;
    for (const char* routine : {"GIRTOL", "WSDDWW", "YSSLMO", "WSDDOW", "YPREVA", "GIRMA2", "GIWPT", "GSMLMP",
                                "YSIIMM"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::fail(routine, 7170);
        const int before = geometry_count();
        int kind = -1, ier = 0;
        host::ship::set_debug(true);
        testing::internal::CaptureStdout();
        EXPECT_EQ(sh2conf(&m_, &a, &b, &contact, &no_cut, &kind, &ier), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(">>>   sh2conf sort en erreur :7170\n"), std::string::npos) << out;
        host::ship::set_debug(false);
        EXPECT_EQ(ier, 7170);
        EXPECT_EQ(geometry_count(), before);
    }
}

}  // namespace
}  // namespace hulgmt_test
