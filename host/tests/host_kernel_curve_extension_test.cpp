// Lengthening of lines and prolongation of curves and circles at their ends.
#include <array>
#include <cmath>

#include "host/journal/journal.h"
#include "host/kernel/curve_extension.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_measures.h"
#include "host/model/routines.h"
#include "host/tests/kernel_curve_fixture.h"

using namespace host::model;

namespace {

// Adds to the curve fixture the two lookups these tests rest on: the block index that the
// extension routines want beside the element number, and the end points read back after a change.
class CurveExtensionTest : public KernelCurveTest {
  protected:
    int block_of(int elem) {
        int index = 0, size = 0;
        const int code = kDataBlock;
        // adres1 returns 1 when it finds the block, unlike the routines here that return 0 for
        // success.
        EXPECT_EQ(adres1(&elem, &code, &index, &size), 1);
        return index;
    }
    // Returns nothing because ASSERT_EQ needs a void function; a failure leaves this helper but
    // not the test that called it, and the points then keep the values they had.
    void ends(int curve, P3& start, P3& end) {
        int s = 0, e = 0, ier = 0;
        double w1 = 0, w2 = 0;
        const int mode = 1;
        ASSERT_EQ(ysslmo(&curve, &mode, &s, start.data(), &w1, &e, end.data(), &w2, &ier), 0);
    }
    static void expect_point(const P3& got, const P3& want, const char* what) {
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << what << " " << k;
    }
};

// The amount is measured along the line's own direction, so lengthening the end of a line that
// runs from x = 10 to x = 0 takes it to x = -2. A negative amount shortens: -2 at the start of the
// line from 0 to 10 moves that start to x = 2.
TEST_F(CurveExtensionTest, LinesLengthenAtTheEndAsked) {
    struct Case {
        const char* name;
        P3 a, b;
        int end;
        P3 start, stop;
        // Cases that give no amount lengthen by 2.
        double amount = 2;
    };
    const Case cases[] = {
        {"at the start", {0, 0, 0}, {10, 0, 0}, 1, {-2, 0, 0}, {10, 0, 0}},
        {"at the end", {0, 0, 0}, {10, 0, 0}, 2, {0, 0, 0}, {12, 0, 0}},
        {"a line running back, at its end", {10, 0, 0}, {0, 0, 0}, 2, {10, 0, 0}, {-2, 0, 0}},
        {"shorter at the start", {0, 0, 0}, {10, 0, 0}, 1, {2, 0, 0}, {10, 0, 0}, -2},
        {"a line running back, shorter at its end", {10, 0, 0}, {0, 0, 0}, 2, {10, 0, 0}, {2, 0, 0}, -2},
    };
    for (const Case& c : cases) {
        const int l = line(c.a, c.b), index = block_of(l);
        const double amount = c.amount;
        int ier = 0, x = 0;
        ASSERT_EQ(extln(&l, &index, &amount, &c.end, &ier), 0) << c.name;
        ASSERT_EQ(ystlni(&l, &x, &ier), 0);
        P3 s{}, e{};
        ends(l, s, e);
        expect_point(s, c.start, c.name);
        expect_point(e, c.stop, c.name);
    }
}

// The cases run in order on shared elements, and the second starts from what the first left: the
// curve of length 4 becomes 5.5 long at its end, and then gains 3 at its start, so its stop is
// still at x = 5.5. Reordering the cases would break the expected points.
TEST_F(CurveExtensionTest, CurvesAndCirclesProlongAlongTheirCourse) {
    // A single curve of a straight line and a quarter circle of radius 2.
    int single = 0, ier = 0;
    const int l = line({0, 0, 0}, {4, 0, 0});
    ASSERT_EQ(gsctmp(&one_, &l, &single, &ier), 0);
    // On radius 2 a length of pi is an angle of pi / 2, so the arc goes from 90 to 180 degrees and
    // ends at (-2, 0, 0).
    const int arc = circle(2.0, 0.0, 90.0);
    struct Case {
        const char* name;
        int curve, end;
        double length;
        P3 start, stop;
    };
    const Case cases[] = {
        {"a curve at its end", single, 2, 1.5, {0, 0, 0}, {5.5, 0, 0}},
        {"a curve at its start", single, 1, 3.0, {-3, 0, 0}, {5.5, 0, 0}},
        {"a circle at its end, by a quarter turn", arc, 2, M_PI, {2, 0, 0}, {-2, 0, 0}},
    };
    for (const Case& c : cases) {
        const int index = block_of(c.curve);
        int option = 1;
        double before = 0, after = 0;
        ASSERT_EQ(ysismp(&c.curve, &before, &ier), 0);
        ASSERT_EQ(extcrv(&c.curve, &index, &index, &option, &c.length, &c.end, &option, &ier), 0) << c.name;
        ASSERT_EQ(ysismp(&c.curve, &after, &ier), 0);
        // The gain in length is checked as well as the end points, since a wrong course between
        // them could still end at the right place.
        EXPECT_NEAR(after - before, c.length, 1e-9) << c.name;
        P3 s{}, e{};
        ends(c.curve, s, e);
        expect_point(s, c.start, c.name);
        expect_point(e, c.stop, c.name);
    }
}

TEST_F(CurveExtensionTest, RefusalsChangeNothing) {
    const int l = line({0, 0, 0}, {10, 0, 0}), index = block_of(l);
    // A shortening that would take the whole line is refused.
    const double amount = 2, bad = -10;
    int ier = 0;
    const int end = 2, wrong_end = 3, wrong_index = index + 1;
    // The block index must belong to the element given; one that is off by one is refused as a bad
    // value.
    EXPECT_EQ(extln(&l, &wrong_index, &amount, &end, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(extln(&l, &index, &bad, &end, &ier), 1);
    EXPECT_EQ(extln(&l, &index, &amount, &wrong_end, &ier), 1);
    int option = 1;
    // extcrv does not take a plain line, even with the right block index; lengthening a line is
    // the work of extln.
    EXPECT_EQ(extcrv(&l, &index, &index, &option, &amount, &end, &option, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    host::journal::fail("EXTLN", 61);
    EXPECT_EQ(extln(&l, &index, &amount, &end, &ier), 1);
    EXPECT_EQ(ier, 61);
    P3 s{}, e{};
    // The end is read once after all the refusals. Amounts of 2 and -10 would have put it at x =
    // 12 or x = 0, so x = 10 shows that neither was applied there.
    ends(l, s, e);
    expect_point(e, {10, 0, 0}, "unchanged");
}

}  // namespace
