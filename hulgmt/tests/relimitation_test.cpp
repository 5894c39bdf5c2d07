// Relimitation of curves at a point, neighbours in a stack and closed contours of straight
// curves and arcs.
#include <cmath>

#include "host/kernel/curve_forms.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class RelimitationTest : public HulgmtTest {
  protected:
    host::kernel::Vec end_of(int curve, bool start) {
        const auto f = host::kernel::curve_form(model(), curve);
        return start ? f->point(1, 0) : f->point(f->segments(), 1);
    }
    int circle(double start, double end) {
        const double pl[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0}, c[3] = {0, 0, 0};
        int e = 0;
        EXPECT_EQ(hm::make_circle(model(), pl, c, 1.0, start, end, &e), 0);
        return e;
    }
    std::vector<int> loops(std::vector<int> curves) {
        const int stack = stack_of(curves);
        int contours = 0, ier = -1;
        EXPECT_EQ(sh2fct(&m_, &stack, &contours, &ier), 0);
        EXPECT_EQ(ier, 0);
        std::vector<int> out = contours ? entries(contours) : std::vector<int>{};
        free_stack(contours);
        free_stack(stack);
        return out;
    }
    std::vector<int> members(int cc) {
        int n = 0, ier = 0;
        EXPECT_EQ(gsntcc(&m_, &cc, &n, &ier), 0);
        std::vector<int> out(static_cast<std::size_t>(n));
        EXPECT_EQ(gsctcc(&m_, &cc, &n, out.data(), &ier), 0);
        return out;
    }
};

TEST_F(RelimitationTest, LineKeepsTheSideOfItsReference) {
    struct Case {
        const char* name;
        int option, selector;
        V3 reference;
        V3 start, end;
    };
    const Case cases[] = {
        {"its end", 2, 1, {0, 0, 0}, {4, 0, 0}, {10, 0, 0}},
        {"its start", 2, 0, {0, 0, 0}, {0, 0, 0}, {4, 0, 0}},
        {"coordinates", 1, 0, {9, 1, 0}, {4, 0, 0}, {10, 0, 0}},
        {"a point element", 0, 0, {1, -1, 0}, {0, 0, 0}, {4, 0, 0}},
        {"a reference on the point", 1, 0, {4, 0, 0}, {0, 0, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int l = line({0, 0, 0}, {10, 0, 0}), p = point({4, 0, 0}), r = point(c.reference);
        const int before = geometry_count();
        int result = 0, ier = -1;
        EXPECT_EQ(sh2rlmp(&m_, &l, &p, &c.option, &r, c.reference.data(), &c.selector, &result, &ier), 0);
        EXPECT_EQ(result, l);
        expect_point(end_of(l, true), c.start);
        expect_point(end_of(l, false), c.end);
        EXPECT_EQ(geometry_count(), before);  // the temporary points are gone
    }
}

TEST_F(RelimitationTest, CircleIsRelimitedAsANewSingleCurve) {
    const int c = circle(0, 90);
    const double h = std::sqrt(0.5);
    const int p = point({h, h, 0});
    const int option = 2, selector = 1;
    int result = 0, ier = -1;
    EXPECT_EQ(sh2rlmp(&m_, &c, &p, &option, &p, nullptr, &selector, &result, &ier), 0);
    ASSERT_NE(result, c);
    EXPECT_EQ(type_of(result), hm::kind::kCurve);
    const auto s = end_of(result, true), e = end_of(result, false);
    EXPECT_NEAR(s[0], h, 1e-7);
    EXPECT_NEAR(s[1], h, 1e-7);
    EXPECT_NEAR(e[0], 0, 1e-7);
    EXPECT_NEAR(e[1], 1, 1e-7);
    EXPECT_TRUE(live(c));
}

TEST_F(RelimitationTest, NeighbourOfAnEnd) {
    const int a = line({0, 0, 0}, {1, 0, 0}), b = line({1, 0, 0}, {1, 1, 0}), c = line({2, 2, 0}, {1, 0, 0});
    const int stack = stack_of({a, b, c});
    struct Case {
        int curve, selector;
        int neighbour, none, selector_after;
    };
    const Case cases[] = {{a, 1, b, 0, 1}, {b, 0, a, 0, -1}, {c, 1, a, 0, -1}, {b, 1, 0, 1, 1}};
    for (const Case& k : cases) {
        int selector = k.selector, neighbour = -1, none = -1, ier = -1;
        EXPECT_EQ(sh2parc(&m_, &stack, &k.curve, &selector, &neighbour, &none, &ier), 0);
        EXPECT_EQ(neighbour, k.neighbour);
        EXPECT_EQ(none, k.none);
        EXPECT_EQ(selector, k.selector_after);
    }
    free_stack(stack);
}

TEST_F(RelimitationTest, ClosedLoopsBecomeCompositeCurves) {
    const int a1 = line({0, 0, 0}, {1, 0, 0}), a2 = line({1, 0, 0}, {0, 1, 0}), a3 = line({0, 1, 0}, {0, 0, 0});
    const int b1 = line({5, 0, 0}, {6, 0, 0}), b2 = line({6, 0, 0}, {5, 1, 0}), b3 = line({5, 1, 0}, {5, 0, 0});
    const auto two = loops({b1, a1, a2, b2, a3, b3});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(members(two[0]), (std::vector<int>{b1, b2, b3}));
    EXPECT_EQ(members(two[1]), (std::vector<int>{a1, a2, a3}));
    const int full = circle(0, 360);
    const auto one = loops({full});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(members(one[0]), std::vector<int>{full});
    EXPECT_TRUE(loops({}).empty());
}

TEST_F(RelimitationTest, CompositeMemberGivesItsComponentsAndGoes) {
    const int p1 = line({0, 0, 0}, {1, 0, 0}), p2 = line({1, 0, 0}, {1, 1, 0});
    const int cc = composite({p1, p2});
    const int closing = line({1, 1, 0}, {0, 0, 0});
    const auto one = loops({cc, closing});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(members(one[0]), (std::vector<int>{p1, p2, closing}));
    EXPECT_FALSE(live(cc));
}

// A failure while the given composite curve and the conversions are disposed of is the routine's.
TEST_F(RelimitationTest, FailingDisposalFailsTheContours) {
    const int p1 = line({0, 0, 0}, {1, 0, 0}), p2 = line({1, 0, 0}, {1, 1, 0});
    const int cc = composite({p1, p2});
    const int closing = line({1, 1, 0}, {0, 0, 0});
    const int stack = stack_of({cc, closing});
    host::journal::fail("GIERAS", 45);
    int contours = 0, ier = 0;
    EXPECT_EQ(sh2fct(&m_, &stack, &contours, &ier), 1);
    EXPECT_EQ(ier, 45);
    EXPECT_EQ(contours, 0);
    free_stack(stack);
    host::journal::reset();
    guerjo();
}

TEST_F(RelimitationTest, CurveNamedByItsIdentifierIsCopied) {
    const int l = line({0, 0, 0}, {3, 0, 0});
    int copy = 0, ier = -1;
    EXPECT_EQ(sh2rlcv(&m_, &l, &copy, &ier), 0);
    ASSERT_NE(copy, 0);
    EXPECT_NE(copy, l);
    expect_point(end_of(copy, false), {3, 0, 0});
}

}  // namespace
}  // namespace hulgmt_test
