// Positions along the curve of a point, a line or a face (its boundary curves in order).
#include <array>
#include <cmath>

#include "host/journal/journal.h"
#include "host/kernel/curve_evaluation.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/tests/model_fixture.h"

using namespace host::model;

namespace {

// Puts a fresh model with a square face in slot 1 for each test and keeps the first side of the
// face as line_. The sides are ordinary line elements, so segment k of the face is the k-th line
// made in SetUp.
class CurveEvaluation : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        host::model::put(1, make_model(1000.0, 1.0));
        // A square face of side 10 in z = 0, its boundary running (0,0) (10,0) (10,10) (0,10).
        const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
        int surface = 0;
        ASSERT_EQ(make_planar_surface(*slot(1), z0, &surface), 0);
        const double c[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        int sides[4] = {};
        // The remainder closes the boundary: the fourth side runs from (0, 10, 0) back to (0, 0,
        // 0). Sides 3 and 4 therefore run against the x and y axes, which the expected parameters
        // below depend on.
        for (int k = 0; k < 4; ++k) sides[k] = line(c[k], c[(k + 1) % 4]);
        ASSERT_EQ(make_face(*slot(1), surface, sides, &face_), 0);
        line_ = sides[0];
    }
    void TearDown() override {
        // Clears a fault set by a test, so that it cannot turn up in the next one.
        host::journal::reset();
        ModelTest::TearDown();
    }
    int point(double x, double y, double z) {
        const double p[3] = {x, y, z};
        int e = 0;
        EXPECT_EQ(make_point(*slot(1), p, &e), 0);
        return e;
    }
    int line(const double* a, const double* b) {
        int e = 0;
        EXPECT_EQ(make_line(*slot(1), a, 1, b, 1, &e), 0);
        return e;
    }
    int face_ = 0, line_ = 0;
    const int one_ = 1;
};

// gsoiom reports the nearest boundary segment, the parameter on it and the distance even when the
// point is too far away; hit alone tells whether the distance is within tolerance.
TEST_F(CurveEvaluation, PointFoundOnTheNearestBoundaryCurve) {
    struct Case {
        const char* name;
        double x, y, z;
        int hit, segment;
        double parameter, distance;
    };
    double curve = 0, tol = 0, infinity = 0, sag = 0, far = 0;
    int ier = 0;
    // The point tolerance is read from the model, so the two cases around it stay on either side
    // if its value changes.
    ASSERT_EQ(girtol(&one_, &curve, &tol, &infinity, &sag, &far, &ier), 0);
    // The third side runs from (10, 10, 0) to (0, 10, 0), so x = 2.5 is at (10 - 2.5) / 10 = 0.75.
    // The point (5, 5, 3) is equally far from all four sides, sqrt(5 * 5 + 3 * 3) = sqrt(34), and
    // the first side wins the tie. The corner (10, 0, 0) ends side 1 and starts side 2, and again
    // the earlier side is taken.
    const Case cases[] = {
        {"on the first side", 2.5, 0, 0, 1, 1, 0.25, 0.0},
        {"on the third side, which runs backwards", 2.5, 10, 0, 1, 3, 0.75, 0.0},
        {"within the point tolerance", 5, 10 + tol / 2, 0, 1, 3, 0.5, tol / 2},
        {"just beyond it", 5, 10 + tol * 2, 0, 0, 3, 0.5, tol * 2},
        {"off the face", 5, 5, 3, 0, 1, 0.5, std::sqrt(34.0)},
        {"a corner goes to the first side that has it", 10, 0, 0, 1, 1, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int p = point(c.x, c.y, c.z);
        // No case expects -1, so an output that the call leaves unwritten fails the check.
        int hit = -1, segment = -1, ier = 0;
        double parameter = -1, distance = -1;
        ASSERT_EQ(gsoiom(&one_, &p, &face_, &hit, &segment, &parameter, &distance, &ier), 0);
        EXPECT_EQ(hit, c.hit);
        EXPECT_EQ(segment, c.segment);
        EXPECT_NEAR(parameter, c.parameter, 1e-12);
        EXPECT_NEAR(distance, c.distance, 1e-12);
    }
}

TEST_F(CurveEvaluation, MeasureRunsAlongTheBoundary) {
    struct Case {
        int s1;
        double t1;
        int s2;
        double t2, want;
    };
    // With sides of 10, a position lies at 10 * (segment - 1 + parameter) from the start. Segment
    // 3 at 0.5 is at 25 and segment 1 at 0.25 is at 2.5, which gives -22.5: going back is
    // negative, and the measure does not take the shorter way over the closing corner.
    const Case cases[] = {{1, 0.0, 4, 1.0, 40.0}, {1, 0.5, 2, 0.5, 10.0}, {3, 0.5, 1, 0.25, -22.5}, {2, 0.3, 2, 0.3, 0.0}};
    for (const Case& c : cases) {
        double measure = 0;
        int ier = 0;
        ASSERT_EQ(gsoimn(&one_, &face_, &c.s1, &c.t1, &c.s2, &c.t2, &measure, &ier), 0);
        EXPECT_NEAR(measure, c.want, 1e-12);
    }
    // A line is one segment.
    const int s = 1;
    // On the side of length 10 this is (0.7 - 0.2) * 10 = 5, with segment 1 given for both
    // positions.
    const double a = 0.2, b = 0.7;
    double measure = 0;
    int ier = 0;
    ASSERT_EQ(gsoimn(&one_, &line_, &s, &a, &s, &b, &measure, &ier), 0);
    EXPECT_NEAR(measure, 5.0, 1e-12);
}

TEST_F(CurveEvaluation, RefusesWhatHasNoCurve) {
    int ier = 0, hit = 0, segment = 0;
    double parameter = 0, distance = 0, measure = 0;
    // A segment beyond the face's four, or a parameter that is no number.
    const int p = point(1, 1, 0), bad_segment = 5, first = 1;
    // A NaN compares false with both ends of a range, so a test for below 0 or above 1 would let
    // it through; it has to be refused explicitly.
    const double t = 0.5, nan = std::nan("");
    EXPECT_NE(gsoimn(&one_, &face_, &first, &t, &bad_segment, &t, &measure, &ier), 0);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_NE(gsoimn(&one_, &face_, &first, &nan, &first, &t, &measure, &ier), 0);
    EXPECT_EQ(ier, err::kBadValue);
    // The point to place must be a point element; a deleted element is none.
    EXPECT_NE(gsoiom(&one_, &line_, &face_, &hit, &segment, &parameter, &distance, &ier), 0);
    // line_ exists but is no point, so the code differs from the one for a number that names no
    // element.
    EXPECT_EQ(ier, err::kWrongKind);
    const int missing = 999999;
    EXPECT_NE(gsoiom(&one_, &p, &missing, &hit, &segment, &parameter, &distance, &ier), 0);
    EXPECT_EQ(ier, err::kNoSuchElement);
    // An injected fault reaches the caller.
    host::journal::fail("GSOIOM", 4711);
    // The same point and face are acceptable arguments, so 4711 can only come from the fault set
    // above.
    EXPECT_NE(gsoiom(&one_, &p, &face_, &hit, &segment, &parameter, &distance, &ier), 0);
    EXPECT_EQ(ier, 4711);
}

}  // namespace
