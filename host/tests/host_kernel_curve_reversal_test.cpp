// Curves in parametric form: single-curve copies and reversal keep the points of the curve.
#include <cmath>
#include <vector>

#include "host/kernel/curve_forms.h"
#include "host/model/curve_reversal.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/tests/model_fixture.h"

using namespace host::model;
using host::kernel::Vec;

namespace {

class CurveReversal : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        host::model::put(1, make_model(1000.0, 1.0));
    }
    Vec at(int curve, int index, double s) { return host::kernel::curve_form(*slot(1), curve)->point(index, s); }
    void expect_same(const Vec& a, const Vec& b) {
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-9) << k;
    }
};

TEST_F(CurveReversal, ReversedCurvesRunThroughTheSamePointsFromTheOtherEnd) {
    const int n = 1;
    const double p1[3] = {1, 2, 3}, p2[3] = {4, 6, 3};
    int l = 0, c = 0, cc = 0, ier = 0;
    ASSERT_EQ(make_line(*slot(1), p1, 1, p2, 1, &l), 0);
    const double pl[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0}, centre[3] = {0, 0, 0};
    ASSERT_EQ(make_circle(*slot(1), pl, centre, 2.0, 0.0, 90.0, &c), 0);
    // A single curve of a circle: cubic pieces within 1e-7 of it.
    ASSERT_EQ(gsctmp(&n, &c, &cc, &ier), 0);
    for (int e : {l, c, cc}) {
        SCOPED_TRACE(e);
        const auto before = host::kernel::curve_form(*slot(1), e);
        ASSERT_TRUE(before);
        const int last = before->segments();
        const Vec start = before->point(1, 0), end = before->point(last, 1), mid = before->point(1, 0.3);
        ASSERT_EQ(mnpinv(&e, &ier), 0);
        expect_same(at(e, 1, 0), end);
        expect_same(at(e, last, 1), start);
        const auto pos = host::kernel::nearest_on_curve(*host::kernel::curve_form(*slot(1), e), mid);
        EXPECT_NEAR(pos.distance, 0.0, 1e-9);
    }
    // The single curve stays within 1e-7 of the circle.
    const auto form = host::kernel::curve_form(*slot(1), cc);
    for (int i = 1; i <= form->segments(); ++i)
        for (double s : {0.25, 0.5, 0.75}) {
            const Vec p = form->point(i, s);
            EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-7);
        }
}

// A composite curve runs the other way with its members turned in the other order; one whose
// member cannot be turned is refused with every member as it was.
TEST_F(CurveReversal, ACompositeCurveIsTurnedWithItsMembers) {
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {4, 3, 0};
    int l1 = 0, l2 = 0, pt = 0, cc = 0, bad = 0, ier = 0;
    ASSERT_EQ(make_line(*slot(1), a, 1, b, 1, &l1), 0);
    ASSERT_EQ(make_line(*slot(1), b, 1, c, 1, &l2), 0);
    ASSERT_EQ(make_point(*slot(1), c, &pt), 0);
    const int n = 1, two = 2;
    const int members[2] = {l1, l2}, with_point[2] = {l1, pt};
    ASSERT_EQ(gcwccv(&n, &two, members, &cc, &ier), 0);
    ASSERT_EQ(mnpinv(&cc, &ier), 0);
    expect_same(at(cc, 1, 0), {4, 3, 0});
    expect_same(at(cc, 1, 1), {4, 0, 0});
    expect_same(at(cc, 2, 1), {0, 0, 0});
    int turned[2] = {};
    ASSERT_EQ(gsctcc(&n, &cc, &two, turned, &ier), 0);
    EXPECT_EQ(turned[0], l2);
    EXPECT_EQ(turned[1], l1);
    // The point among its members: nothing turns.
    if (gcwccv(&n, &two, with_point, &bad, &ier) == 0) {
        EXPECT_EQ(mnpinv(&bad, &ier), 1);
        EXPECT_EQ(ier, err::kWrongKind);
        expect_same(at(l1, 1, 0), {4, 0, 0});
    }
}

TEST_F(CurveReversal, OtherElementsAreRefused) {
    const double p[3] = {0, 0, 0};
    int e = 0, ier = 0;
    ASSERT_EQ(make_point(*slot(1), p, &e), 0);
    EXPECT_EQ(mnpinv(&e, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

}  // namespace
