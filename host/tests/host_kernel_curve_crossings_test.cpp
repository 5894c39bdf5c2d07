// Spheres, and the points where curves cross spheres and planes.
#include <array>
#include <cmath>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_crossings.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/tests/kernel_curve_fixture.h"

using namespace host::model;

namespace {

// Holds a sphere of radius 5 about the origin and the plane x = 3, both in slot 1, for the cases
// to cross curves with.
class CurveCrossingsTest : public KernelCurveTest {
  protected:
    void SetUp() override {
        KernelCurveTest::SetUp();
        const P3 origin{0, 0, 0};
        int centre = 0, ier = 0;
        ASSERT_EQ(make_point(*slot(1), origin.data(), &centre), 0);
        const double radius = 5;
        ASSERT_EQ(gcwssp(&one_, &centre, &radius, &sphere_, &ier), 0);
        // A point of the plane, (3, 0, 0), followed by two directions in it, along y and z.
        const std::array<double, 9> x3{3, 0, 0, 0, 1, 0, 0, 0, 1};  // the plane x = 3
        ASSERT_EQ(make_plane(*slot(1), x3, &plane_), 0);
    }
    // Gives the crossing points of a curve with a sphere or plane, in the order they are handed
    // back. gsoxmb2 returns a list of handles to point elements, and the coordinates are then read
    // from the data block of each point. The list is ended here, but the point elements stay in
    // the model.
    std::vector<P3> crossings(int curve, int element) {
        int count = -1, stack = 0, x = 0, ier = 0;
        EXPECT_EQ(gsoxmb2(&one_, &curve, &element, &count, &stack, &x, &ier), 0);
        std::vector<P3> out;
        for (int i = 1; i <= count; ++i) {
            int p = 0;
            EXPECT_EQ(host::read_handle(stack, i, &p, &ier), 0);
            P3 c{};
            const auto b = block(record(*slot(1), p));
            for (int k = 0; k < 3; ++k) c[std::size_t(k)] = get_real(b[std::size_t(k)]);
            out.push_back(c);
        }
        // stack is still 0 when no list was handed back, and then there is nothing to end.
        if (stack) gusend(&stack, &ier);
        return out;
    }
    // Counts the elements in slot 1 by walking from 0 until next_element gives 0, so that a test
    // can tell whether a refused call left an element behind.
    int live() {
        int n = 0;
        for (int e = next_element(*slot(1), 0, 0); e; e = next_element(*slot(1), e, 0)) ++n;
        return n;
    }
    int sphere_ = 0, plane_ = 0;
};

TEST_F(CurveCrossingsTest, CrossingsOfSphereAndPlane) {
    int ier = 0, composite = 0;
    // The pieces meet at (4, -2, 0), which is inside the sphere since 16 + 4 is less than 25, so
    // the curve enters on the first piece and leaves on the second.
    const int pieces[2] = {line({0, -10, 0}, {4, -2, 0}), line({4, -2, 0}, {4, 10, 0})};
    const int two = 2;
    ASSERT_EQ(gcwccv(&one_, &two, pieces, &composite, &ier), 0);
    // A half circle of radius 4 about (0, 0, 3) in the plane y = 0, from (4, 0, 3) over the top.
    const double xz[9] = {0, 1, 0, 0, 0, 0, 0, 0, 1}, top[3] = {0, 0, 3};
    int arc = 0;
    ASSERT_EQ(make_circle(*slot(1), xz, top, 4.0, 0.0, 180.0, &arc), 0);
    struct Case {
        const char* name;
        int curve, element;
        std::vector<P3> points;
    };
    // The arc meets x = 3 where z = 3 + sqrt(16 - 9). On the first composite piece y = 2x - 10,
    // which meets the sphere at x = 3 and x = 5; the piece stops at x = 4, so (3, -4, 0) remains.
    // On the second x = 4 gives y = -3 or 3, and the piece starts at y = -2, so (4, 3, 0) remains.
    const Case cases[] = {
        {"through the sphere", line({-10, 0, 0}, {10, 0, 0}), sphere_, {{-5, 0, 0}, {5, 0, 0}}},
        {"from inside out", line({0, 0, 1}, {0, 0, 9}), sphere_, {{0, 0, 5}}},
        {"wholly inside", line({-1, 0, 0}, {1, 0, 0}), sphere_, {}},
        {"across the plane", line({0, 1, 2}, {6, 1, 2}), plane_, {{3, 1, 2}}},
        {"beside the plane", line({0, 0, 0}, {2, 5, 0}), plane_, {}},
        {"an arc across the plane", arc, plane_, {{3, 0, 3 + std::sqrt(7.0)}}},
        {"an arc out of the sphere", arc, sphere_, {{4, 0, 3}}},
        {"a composite curve into and out of the sphere", composite, sphere_, {{3, -4, 0}, {4, 3, 0}}},
    };
    for (const Case& c : cases) {
        const auto got = crossings(c.curve, c.element);
        // The sizes must agree before the loop indexes both vectors; points are compared by
        // position, so their order counts too.
        ASSERT_EQ(got.size(), c.points.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[i][k], c.points[i][k], 1e-9) << c.name;
    }
}

TEST_F(CurveCrossingsTest, RefusalsLeaveNothingMade) {
    const int l = line({-10, 0, 0}, {10, 0, 0});
    int count = 0, stack = 0, x = 0, ier = 0;
    const int before = live();
    // A line is given as the element to cross, where a sphere or a plane is wanted.
    EXPECT_EQ(gsoxmb2(&one_, &l, &l, &count, &stack, &x, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    // The line crosses the sphere twice, so there are points to put on a list when GUSPUS fails.
    // The code 55 must come back with no list, and the element count must be what it was before.
    host::journal::fail("GUSPUS", 55, 2);
    EXPECT_EQ(gsoxmb2(&one_, &l, &sphere_, &count, &stack, &x, &ier), 1);
    EXPECT_EQ(ier, 55);
    EXPECT_EQ(stack, 0);
    EXPECT_EQ(live(), before);
    const double bad = 0;
    int sphere = 0;
    // Both the centre, which is a line, and the radius of 0 are unfit; the code expected is the
    // one for the wrong kind of element.
    EXPECT_EQ(gcwssp(&one_, &l, &bad, &sphere, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

}  // namespace
