// Lengths, end positions and coincidence of curves, composite curves included.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_measures.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/tests/kernel_curve_fixture.h"

using namespace host::model;

namespace {

// Builds the two derived forms that the measures are tried on: a composite curve from members in
// the order given, and a single curve made from another curve.
class CurveMeasuresTest : public KernelCurveTest {
  protected:
    int composite(std::vector<int> members) {
        int e = 0, ier = 0;
        const int n = static_cast<int>(members.size());
        EXPECT_EQ(gcwccv(&one_, &n, members.data(), &e, &ier), 0);
        return e;
    }
    int single(int curve) {
        int e = 0, ier = 0;
        EXPECT_EQ(gsctmp(&one_, &curve, &e, &ier), 0);
        return e;
    }
};

TEST_F(CurveMeasuresTest, LengthsAndEndPositions) {
    // An L of 3 then 4 units.
    const int a = line({0, 0, 0}, {3, 0, 0}), b = line({3, 0, 0}, {3, 4, 0});
    const int l = composite({a, b});
    // The last span is the number of members for a composite curve and 1 for a line or an arc.
    struct Case {
        int curve;
        double length;
        int last_span;
    };
    const int arc = circle(2.0, 0.0, 90.0);
    // The composite adds up its members, 3 + 4 = 7, and the quarter circle of radius 2 has length
    // 2 * pi / 2 = pi.
    for (const Case& c : {Case{a, 3.0, 1}, Case{b, 4.0, 1}, Case{l, 7.0, 2}, Case{arc, M_PI, 1}}) {
        double length = 0, p1 = -1, p2 = -1;
        int s1 = 0, s2 = 0, ier = 0;
        ASSERT_EQ(ysismp(&c.curve, &length, &ier), 0) << c.curve;
        EXPECT_NEAR(length, c.length, 1e-12);
        ASSERT_EQ(yprlel(&c.curve, &s1, &p1, &s2, &p2, &ier), 0);
        EXPECT_EQ(s1, 1);
        // Positions run from 0 to 1 within a span, not along the whole curve: the L ends at span
        // 2, parameter 1. The exact comparison holds because the ends are plain 0 and 1.
        EXPECT_EQ(p1, 0.0);
        EXPECT_EQ(s2, c.last_span);
        EXPECT_EQ(p2, 1.0);
    }
}

TEST_F(CurveMeasuresTest, SignedLengthBetweenPositions) {
    const int l = composite({line({0, 0, 0}, {3, 0, 0}), line({3, 0, 0}, {3, 4, 0})});
    // A position as ysism2 takes it by address: a 4-byte span number, 4 unused bytes, and the
    // parameter at offset 8. The spare word spells out the gap that a double's alignment would
    // leave, so keep the order and the sizes.
    struct Slot {
        std::int32_t index, spare;
        double parameter;
    };
    struct Case {
        Slot from, to;
        double length;
    };
    // From the middle of the first member to the middle of the second is 1.5 + 2 = 3.5. Going from
    // the end back to the start gives the whole length with a minus sign.
    const Case cases[] = {{{1, 0, 0.5}, {2, 0, 0.5}, 1.5 + 2.0}, {{2, 0, 1.0}, {1, 0, 0.0}, -7.0}, {{1, 0, 0.25}, {1, 0, 0.25}, 0.0}};
    for (const Case& c : cases) {
        double length = 0, work = 0;
        int ier = 0, zero = 0;
        ASSERT_EQ(ysism2(&l, &c.from, &c.to, &zero, &work, &zero, &length, &work, &ier), 0);
        EXPECT_NEAR(length, c.length, 1e-12);
    }
    // The composite has two members, so there is no span 3, even at parameter 0.
    const Slot outside{3, 0, 0.0}, start{1, 0, 0.0};
    double length = 0, work = 0;
    int ier = 0, zero = 0;
    EXPECT_EQ(ysism2(&l, &start, &outside, &zero, &work, &zero, &length, &work, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
}

TEST_F(CurveMeasuresTest, CoincidenceWithinTolerance) {
    const int base = line({0, 0, 0}, {10, 0, 0});
    struct Case {
        const char* name;
        int other;
        double tolerance;
        int equal;
    };
    // Direction and division into pieces do not matter, but the whole extent does: the piece from
    // 2 to 8 lies on the base line and still differs, as it stops 2 short at both ends. The bent
    // curve shares both ends but is 1 away from the base line at x = 5, beyond its tolerance of
    // 0.5, so comparing ends is not enough.
    const Case cases[] = {
        {"the same segment reversed", line({10, 0, 0}, {0, 0, 0}), 1e-9, 1},
        {"two pieces along it", composite({line({0, 0, 0}, {4, 0, 0}), line({4, 0, 0}, {10, 0, 0})}), 1e-9, 1},
        {"a parallel one inside the tolerance", line({0, 0.01, 0}, {10, 0.01, 0}), 0.02, 1},
        {"the same, outside it", line({0, 0.01, 0}, {10, 0.01, 0}), 0.005, 0},
        {"a middle piece only", line({2, 0, 0}, {8, 0, 0}), 1e-9, 0},
        {"a single curve made of it", single(base), 1e-9, 1},
        {"a bent one meeting both ends", composite({line({0, 0, 0}, {5, 1, 0}), line({5, 1, 0}, {10, 0, 0})}), 0.5, 0},
    };
    for (const Case& c : cases) {
        // Starts at neither 0 nor 1, so an answer that is never written fails the check.
        int equal = -1, ier = 0, mode = 1;
        ASSERT_EQ(ysiimm(&base, &c.other, &mode, &c.tolerance, &equal, &ier), 0) << c.name;
        EXPECT_EQ(equal, c.equal) << c.name;
    }
}

TEST_F(CurveMeasuresTest, RefusalsAndInjectedFaults) {
    const std::array<double, 3> p{1, 2, 3};
    int point = 0, ier = 0;
    ASSERT_EQ(make_point(*slot(1), p.data(), &point), 0);
    const int plane_like = 999999;
    double length = 0;
    EXPECT_EQ(ysismp(&plane_like, &length, &ier), 1);
    EXPECT_EQ(ier, err::kNoSuchElement);
    const int l = line({0, 0, 0}, {1, 0, 0});
    // The line is measurable, so the code 77 shows that the fault is passed on to the caller.
    host::journal::fail("YSISMP", 77);
    EXPECT_EQ(ysismp(&l, &length, &ier), 1);
    EXPECT_EQ(ier, 77);
    // A composite curve that holds itself is no curve.
    const int c = composite({l});
    Word* r = record(*slot(1), c);
    // Puts the curve's own number where its member was. Adding up member lengths would then come
    // back to the same curve without end, so the expected result is a refusal with kWrongKind.
    set32(block(r)[1], 0, c);
    EXPECT_EQ(ysismp(&c, &length, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

}  // namespace
