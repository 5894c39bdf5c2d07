// Contours ordered into one loop or one chain, on straight curves of the plane z = 0.
#include <algorithm>

#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class ContourOrderTest : public HulgmtTest {
  protected:
    std::vector<int> order(std::vector<int> curves, int expect_result = 0, int expect_ier = 0, double tol = 1e-3) {
        const int list = stack_of(curves);
        int ordered = -1, flag = -1, ier = -1;
        EXPECT_EQ(sh2o2ct(&m_, &list, &tol, &ordered, &flag, &ier), expect_result);
        EXPECT_EQ(ier, expect_ier);
        EXPECT_EQ(flag, 0);
        std::vector<int> out = ordered ? entries(ordered) : std::vector<int>{};
        if (expect_result) {
            EXPECT_EQ(ordered, 0);
        }
        free_stack(ordered);
        free_stack(list);
        guerjo();
        return out;
    }
    V3 start_of(int l) {
        const auto b = hm::block(hm::record(model(), l));
        const double t0 = hm::get_real(b[0]);
        return {hm::get_real(b[5]) + t0 * hm::get_real(b[2]), hm::get_real(b[6]) + t0 * hm::get_real(b[3]),
                hm::get_real(b[7]) + t0 * hm::get_real(b[4])};
    }
};

TEST_F(ContourOrderTest, OneCurveOrNoneComeBackAsGiven) {
    const int a = line({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(order({a}), std::vector<int>{a});
    expect_point(start_of(a), {0, 0, 0});
    EXPECT_TRUE(order({}).empty());
}

TEST_F(ContourOrderTest, ClosedTriangleIsWalkedFromItsFirstCurve) {
    const int a = line({0, 0, 0}, {1, 0, 0}), b = line({1, 0, 0}, {0, 1, 0}), c = line({0, 1, 0}, {0, 0, 0});
    EXPECT_EQ(order({a, c, b}), (std::vector<int>{a, c, b}));
    // A leaves towards C: it now starts where B begins; B, last, ends where C begins.
    expect_point(start_of(a), {1, 0, 0});
    expect_point(start_of(b), {0, 1, 0});
    expect_point(start_of(c), {0, 1, 0});  // curves between are left as they are
}

TEST_F(ContourOrderTest, OpenChainIsWalkedFromAFreeEnd) {
    const int x = line({0, 0, 0}, {1, 0, 0}), y = line({1, 0, 0}, {2, 0, 0}), z = line({2, 0, 0}, {3, 0, 0});
    EXPECT_EQ(order({y, z, x}), (std::vector<int>{z, y, x}));
    expect_point(start_of(z), {3, 0, 0});
    expect_point(start_of(x), {1, 0, 0});
    // Walked from a free end that is the first curve's start, the chain keeps its direction.
    const int p = line({0, 5, 0}, {1, 5, 0}), q = line({1, 5, 0}, {2, 5, 0});
    EXPECT_EQ(order({p, q}), (std::vector<int>{p, q}));
    expect_point(start_of(p), {0, 5, 0});
    expect_point(start_of(q), {1, 5, 0});
}

TEST_F(ContourOrderTest, CurvesThatAreNoOneContourAreRefused) {
    struct Case {
        const char* name;
        std::vector<std::array<V3, 2>> lines;
    };
    const Case cases[] = {
        {"two curves apart", {{V3{0, 0, 0}, V3{1, 0, 0}}, {V3{0, 3, 0}, V3{1, 3, 0}}}},
        {"three free ends", {{V3{0, 0, 0}, V3{1, 0, 0}}, {V3{1, 0, 0}, V3{2, 0, 0}}, {V3{1, 0, 0}, V3{1, 1, 0}},
                             {V3{5, 5, 0}, V3{6, 5, 0}}}},
        {"two separate loops",
         {{V3{0, 0, 0}, V3{1, 0, 0}}, {V3{1, 0, 0}, V3{0, 1, 0}}, {V3{0, 1, 0}, V3{0, 0, 0}},
          {V3{5, 0, 0}, V3{6, 0, 0}}, {V3{6, 0, 0}, V3{5, 1, 0}}, {V3{5, 1, 0}, V3{5, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> ls;
        for (const auto& l : c.lines) ls.push_back(line(l[0], l[1]));
        EXPECT_TRUE(order(ls, 1, 15605).empty());
    }
}

TEST_F(ContourOrderTest, TinyCurveIsReportedWithItsStartPoint) {
    double t[5];
    int ier = 0;
    ASSERT_EQ(girtol(&m_, &t[0], &t[1], &t[2], &t[3], &t[4], &ier), 0);
    const int a = line({0, 0, 0}, {1, 0, 0}), tiny = line({1, 0, 0}, {1 + t[1] / 2, 0, 0});
    testing::internal::CaptureStdout();
    order({a, tiny}, 1, 4, 10 * t[1]);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Some very small geometry is located at:\nX=1\nY=0\nZ=0\n");
}

TEST_F(ContourOrderTest, CompositeCurveComesBackAsGivenNotAsItsCopy) {
    const int cc = composite({line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {1, 1, 0})});
    const int back = line({1, 1, 0}, {0, 0, 0});
    const int before = geometry_count();
    const auto out = order({back, cc});
    EXPECT_EQ(std::count(out.begin(), out.end(), cc), 1);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(geometry_count(), before);  // the converted copy is gone
}

TEST_F(ContourOrderTest, ModelToleranceEntryUsesThePointTolerance) {
    const int a = line({0, 0, 0}, {1, 0, 0}), b = line({1, 0, 0}, {0, 1, 0}), c = line({0, 1, 0}, {0, 0, 0});
    const int list = stack_of({a, b, c});
    int ordered = 0, flag = -1, ier = -1;
    EXPECT_EQ(sh2orct(&m_, &list, &ordered, &flag, &ier), 0);
    EXPECT_EQ(entries(ordered).size(), 3u);
    free_stack(ordered);
    free_stack(list);
}

}  // namespace
}  // namespace hulgmt_test
