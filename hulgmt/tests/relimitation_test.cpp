// Relimitation of curves at a point, neighbours in a stack and closed contours of straight
// curves and arcs.
#include <algorithm>
#include <ctime>
#include <map>
#include <numbers>
#include <set>
#include <cmath>
#include <utility>

#include "host/globals/globals.h"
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

// Curves that close no loop make nothing, wherever they stand in the stack; the loops beside them
// are still found.
TEST_F(RelimitationTest, CurvesClosingNoLoopAreLeftOutWhateverTheirOrder) {
    struct Case {
        const char* name;
        bool square_first;
        bool end_free;       // the second line of the L meets the first line's start
        bool stick_at_loop;  // a third line leaves the square's first corner
        bool reversed;       // the L's lines in the other order
    };
    const Case cases[] = {
        {"open L", false, false, false, false},
        {"open L, reversed", false, false, false, true},
        {"open L, first end free", false, true, false, false},
        {"open L, first end free, reversed", false, true, false, true},
        {"square then open L", true, false, false, false},
        {"square then open L, first end free", true, true, false, false},
        {"a stick first, touching the square where its first side ends", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> curves, square;
        if (c.square_first) {
            square = {line({100, 100, 0}, {110, 100, 0}), line({110, 100, 0}, {110, 110, 0}),
                      line({110, 110, 0}, {100, 110, 0}), line({100, 110, 0}, {100, 100, 0})};
            curves = square;
            // The stick stands before the square's second side: the walk meets it first.
            if (c.stick_at_loop) curves.insert(curves.begin() + 1, line({110, 100, 0}, {120, 90, 0}));
        }
        std::vector<int> l = {line({0, 0, 0}, {10, 0, 0}),
                              c.end_free ? line({0, 10, 0}, {0, 0, 0}) : line({10, 0, 0}, {10, 10, 0})};
        if (c.reversed) std::swap(l[0], l[1]);
        curves.insert(curves.end(), l.begin(), l.end());
        const int before = geometry_count();
        const auto made = loops(curves);
        ASSERT_EQ(made.size(), c.square_first ? 1u : 0u);
        if (c.square_first) {
            EXPECT_EQ(members(made[0]), square);
        }
        EXPECT_EQ(geometry_count(), before + static_cast<int>(made.size()));
    }
}

// A loop is made where the walk comes back to a point it has passed: the curves from there on,
// in walking order. Curves with a free end close nothing, and the loop beside them is found; a
// figure of eight gives its two loops.
TEST_F(RelimitationTest, ALoopClosesWhereTheWalkComesBackToAPointItPassed) {
    const auto contiguous = [&](const std::vector<int>& m) {
        for (std::size_t i = 0; i < m.size(); ++i) {
            const auto a = end_of(m[i], false), b = end_of(m[(i + 1) % m.size()], true);
            if (std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) > 1e-9) return false;
        }
        return true;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<V3, V3>> lines;
        std::vector<std::vector<int>> loops;  // the lines of each loop, by position
    };
    const Case cases[] = {
        {"a stick first, its end at a triangle",
         {{{-5, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}},
         {{1, 2, 3}}},
        {"two sticks in a row first, at a triangle",
         {{{-9, 0, 0}, {-5, 0, 0}}, {{-5, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}},
          {{0, 1, 0}, {0, 0, 0}}},
         {{2, 3, 4}}},
        {"a figure of eight from the end of one side",
         {{{-1, -1, 0}, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 0, 0}},
          {{0, 0, 0}, {-1, 0, 0}}, {{-1, 0, 0}, {-1, -1, 0}}},
         {{1, 2, 3}, {0, 4, 5}}},
        {"a stick first, its end at a closed curve", {{{-5, 0, 0}, {0, 0, 0}}}, {{1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> curves;
        for (const auto& [a, b] : c.lines) curves.push_back(line(a, b));
        if (c.lines.size() == 1) curves.push_back(composite({line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {0, 0, 0})}));
        // What each curve gives a loop: a composite curve its components.
        std::vector<std::vector<int>> given;
        for (int e : curves) given.push_back(type_of(e) == 24 ? members(e) : std::vector<int>{e});
        const auto made = loops(curves);
        ASSERT_EQ(made.size(), c.loops.size());
        for (std::size_t k = 0; k < made.size(); ++k) {
            std::vector<int> expected;
            for (int i : c.loops[k]) {
                const auto& parts = given[static_cast<std::size_t>(i)];
                expected.insert(expected.end(), parts.begin(), parts.end());
            }
            EXPECT_EQ(members(made[k]), expected);
            EXPECT_TRUE(contiguous(members(made[k])));
        }
    }
}

// The loops found are the same, as sets of curves, in every order of the stack: two squares
// joined by a bar (the bar closes nothing), two triangles meeting at a corner, a triangle with a
// stick on each of two corners, a square with a full circle on one corner.
TEST_F(RelimitationTest, TheLoopsFoundDoNotDependOnTheOrderOfTheStack) {
    using Line = std::pair<V3, V3>;
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::set<std::set<int>> loops;  // the lines of each loop, by position
    };
    const std::vector<Case> cases = {
        {"dumbbell",
         {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}, {{10, 10, 0}, {0, 10, 0}}, {{0, 10, 0}, {0, 0, 0}},
          {{20, 10, 0}, {30, 10, 0}}, {{30, 10, 0}, {30, 20, 0}}, {{30, 20, 0}, {20, 20, 0}}, {{20, 20, 0}, {20, 10, 0}},
          {{10, 10, 0}, {20, 10, 0}}},
         {{0, 1, 2, 3}, {4, 5, 6, 7}}},
        {"bow",
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 0, 0}}, {{0, 0, 0}, {-1, 0, 0}},
          {{-1, 0, 0}, {-1, -1, 0}}, {{-1, -1, 0}, {0, 0, 0}}},
         {{0, 1, 2}, {3, 4, 5}}},
        {"triangle with two sticks",
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}, {{-5, 0, 0}, {0, 0, 0}},
          {{1, 0, 0}, {6, 0, 0}}},
         {{0, 1, 2}}},
        {"square with a circle on a corner",
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}},
         {{0, 1, 2, 3}, {4}}},
    };
    for (const Case& c : cases) {
        std::vector<int> curves;
        for (const auto& [a, b] : c.lines) curves.push_back(line(a, b));
        // A full circle starts and ends at (1, 0, 0).
        if (curves.size() == 4) curves.push_back(circle(0, 360));
        std::map<int, int> position;
        for (std::size_t i = 0; i < curves.size(); ++i) position[curves[i]] = int(i);
        for (std::size_t r = 0; r < 2 * curves.size(); ++r) {
            // Every rotation of the stack, forwards and backwards.
            std::vector<int> order(curves.begin() + std::ptrdiff_t(r / 2), curves.end());
            order.insert(order.end(), curves.begin(), curves.begin() + std::ptrdiff_t(r / 2));
            if (r % 2) std::reverse(order.begin(), order.end());
            SCOPED_TRACE(testing::Message() << c.name << ", rotated by " << r / 2 << (r % 2 ? ", backwards" : ""));
            std::set<std::set<int>> found;
            for (int cc : loops(order)) {
                std::set<int> lines;
                for (int m : members(cc)) lines.insert(position.at(m));
                found.insert(lines);
            }
            EXPECT_EQ(found, c.loops);
        }
    }
}

// Ends closer than the point tolerance touch, in whichever direction one lies from the other;
// ends at the tolerance or beyond do not.
TEST_F(RelimitationTest, EndsTouchOnlyWithinThePointTolerance) {
    double t[5] = {};
    int ier = 0;
    ASSERT_EQ(girtol(&m_, &t[0], &t[1], &t[2], &t[3], &t[4], &ier), 0);
    const double t2 = t[1];
    struct Case {
        V3 gap;  // in point tolerances, from the first line's end to the second line's start
        std::size_t loops;
    };
    const Case cases[] = {
        {{0.5, 0, 0}, 1},  {{-0.5, 0, 0}, 1}, {{0, 0.5, 0}, 1},  {{0, -0.5, 0}, 1}, {{0, 0, 0.5}, 1},
        {{0, 0, -0.5}, 1}, {{-0.6, -0.6, 0}, 1}, {{0.999, 0, 0}, 1}, {{-1, 0, 0}, 0}, {{0, 0, 1}, 0}, {{0, 0, 1.001}, 0},
        {{-0.8, 0.8, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap[0] << " " << c.gap[1] << " " << c.gap[2]);
        // At the origin, so that a gap of one tolerance is one exactly; the walk comes from either side.
        const V3 o{0, 0, 0}, g{c.gap[0] * t2, c.gap[1] * t2, c.gap[2] * t2};
        for (const auto& [end, start] : {std::pair{o, g}, std::pair{g, o}})
            EXPECT_EQ(loops({line({0, 1, 0}, end), line(start, {1, 0, 0}), line({1, 0, 0}, {0, 1, 0})}).size(),
                      c.loops);
    }
}

// A loop that cannot be made erases those made before it; the curves given, composite curves
// among them, all stay.
TEST_F(RelimitationTest, FailureLeavesNoLoopBehind) {
    const int a1 = line({0, 0, 0}, {1, 0, 0}), a2 = line({1, 0, 0}, {0, 1, 0}), a3 = line({0, 1, 0}, {0, 0, 0});
    const int p1 = line({5, 0, 0}, {6, 0, 0}), p2 = line({6, 0, 0}, {6, 1, 0});
    const int cc = composite({p1, p2});
    const int closing = line({6, 1, 0}, {5, 0, 0});
    const int stack = stack_of({a1, a2, a3, cc, closing});
    const int before = geometry_count();
    host::journal::fail("GCWCCV", 6161, 2);
    int contours = 0, ier = 0;
    EXPECT_EQ(sh2fct(&m_, &stack, &contours, &ier), 1);
    EXPECT_EQ(ier, 6161);
    EXPECT_EQ(contours, 0);
    EXPECT_EQ(geometry_count(), before);
    EXPECT_TRUE(live(cc));
    free_stack(stack);
    host::journal::reset();
    guerjo();
}

// Thousands of loops given in a scrambled order: each is found, and the time grows with the
// number of curves, not with its square (the pass over the stack per step took 14 s here).
TEST_F(RelimitationTest, ManyScrambledLoopsAreFoundQuickly) {
    constexpr int kSquares = 6400;
    std::vector<int> curves;
    for (int i = 0; i < kSquares; ++i) {
        const double x = 20.0 * (i % 80), y = 20.0 * (i / 80);
        curves.push_back(line({x, y, 0}, {x + 10, y, 0}));
        curves.push_back(line({x + 10, y, 0}, {x + 10, y + 10, 0}));
        curves.push_back(line({x + 10, y + 10, 0}, {x, y + 10, 0}));
        curves.push_back(line({x, y + 10, 0}, {x, y, 0}));
    }
    // A fixed scramble: stride through the curves by a step prime to their number.
    std::vector<int> scrambled;
    for (std::size_t i = 0, k = 0; i < curves.size(); ++i, k = (k + 7919) % curves.size()) scrambled.push_back(curves[k]);
    // Processor time: a loaded machine's waits are not the routine's.
    const std::clock_t start = std::clock();
    const auto made = loops(scrambled);
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    ASSERT_EQ(made.size(), static_cast<std::size_t>(kSquares));
    for (int cc : made) EXPECT_EQ(members(cc).size(), 4u);
    EXPECT_LT(seconds, 3.0);
}

// Many triangles with a corner in common (a fan): each is found, and the work grows with the
// number of curves, not with its square (the curves at the common corner were looked through
// at every step there: 24,000 lines took 2.5 s, 4 times as long per doubling). The processor
// time of a fan four times as large is compared with that of the small one, so that the test
// holds on a slow machine and under the sanitizers alike: linear work gives about 4, the old
// search 16.
TEST_F(RelimitationTest, AFanOfLoopsAboutOneCornerIsFoundQuickly) {
    const auto fan = [&](int triangles) {
        hm::clear_all();
        hm::put(1, hm::make_model(1e6, 1.0));
        std::vector<int> curves;
        const V3 o{0, 0, 0};
        for (int i = 0; i < triangles; ++i) {
            const double a = 2 * std::numbers::pi * i / triangles, b = a + std::numbers::pi / triangles;
            const V3 p{1e5 * std::cos(a), 1e5 * std::sin(a), 0}, q{1e5 * std::cos(b), 1e5 * std::sin(b), 0};
            curves.push_back(line(o, p));
            curves.push_back(line(p, q));
            curves.push_back(line(q, o));
        }
        const std::clock_t start = std::clock();
        const auto made = loops(curves);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_EQ(made.size(), static_cast<std::size_t>(triangles));
        if (!made.empty()) {
            EXPECT_EQ(members(made.back()),
                      (std::vector<int>{curves[curves.size() - 3], curves[curves.size() - 2], curves.back()}));
        }
        return seconds;
    };
    fan(1000);  // warms the allocator and the caches
    const double small = fan(4000), large = fan(16000);
    EXPECT_LT(large, 8.0 * std::max(small, 1e-3)) << small << " s for 4,000 triangles, " << large << " s for 16,000";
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
    host::set_switch_byte(35, 1);  // the host's switch, cleared before the copy
    int copy = 0, ier = -1;
    EXPECT_EQ(sh2rlcv(&m_, &l, &copy, &ier), 0);
    ASSERT_NE(copy, 0);
    EXPECT_NE(copy, l);
    expect_point(end_of(copy, false), {3, 0, 0});
    EXPECT_EQ(host::switch_byte(35), 0);
}

}  // namespace
}  // namespace hulgmt_test
