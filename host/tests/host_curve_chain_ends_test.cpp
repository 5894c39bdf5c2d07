// The ends of a curve chain: the point and the tangent at the chain's start and end, whichever
// way its end curves were drawn.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "host/errors/errors.h"
#include "host/kernel/distances.h"
#include "host/kernel/vectors.h"
#include "host/model/internal.h"
#include "host/tests/model_fixture.h"

namespace {

namespace hm = host::model;
using P = std::array<double, 3>;

class ChainEnds : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        hm::put(1, hm::make_model(1e5, 1.0));
    }
    // The order of the points sets the way the line is drawn, which the drawn-back cases turn
    // round.
    static int line(const P& a, const P& b) {
        int e = 0;
        EXPECT_EQ(hm::make_line(*hm::slot(1), a.data(), 1, b.data(), 1, &e), 0);
        return e;
    }
    // Both codes start at -1, so a value that the routine never set cannot pass for success.
    struct End {
        int failed = -1, ier = -1;
        P at{}, tangent{};
    };
    // Asks for end 1, the start, or 2, the finish, of the chain made of these curves in order. The
    // tangent comes back directly, but the place comes as a point element, whose coordinates are
    // read from the model only after success.
    static End end_of(const std::vector<int>& curves, int end) {
        End r;
        int list = 0, ier = 0, point = 0;
        EXPECT_EQ(hm::element_list(curves, &list, &ier), 0);
        r.failed = sksmpl(&list, &end, &point, r.tangent.data(), &r.ier);
        gusend(&list, &ier);
        if (!r.failed) {
            const auto s = host::kernel::segment_of(*hm::slot(1), point);
            EXPECT_TRUE(s.has_value());
            if (s) r.at = s->a;
        }
        return r;
    }
};

void expect_near(const P& got, const P& want, const char* what) {
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << what << " " << k;
}

TEST_F(ChainEnds, EachEndIsWhereTheChainStartsOrEndsWithTheDirectionItRunsIn) {
    // The cubic has the direction (1, 2) at (1, 1), of length sqrt(5), so its unit tangent is
    // (0.447, 0.894).
    const double r5 = 1 / std::sqrt(5.0);
    // Tangents are unit vectors along the chain, not along the curve as drawn: (3, 4) gives (0.6,
    // 0.8). In "the first drawn back" the line runs from 10 to 0, yet the chain starts at 0 with
    // tangent (1, 0), because 10 is where the next line joins.
    const struct Case {
        const char* what;
        std::vector<std::array<P, 2>> lines;  // empty: the cubic y = x^2 from (0, 0) to (1, 1)
        P start, start_tangent, finish, finish_tangent;
    } cases[] = {
        {"one line", {{P{0, 0, 0}, P{3, 4, 0}}}, {0, 0, 0}, {0.6, 0.8, 0}, {3, 4, 0}, {0.6, 0.8, 0}},
        {"one curve", {}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {r5, 2 * r5, 0}},
        {"both drawn along", {{P{0, 0, 0}, P{10, 0, 0}}, {P{10, 0, 0}, P{10, 5, 0}}}, {0, 0, 0}, {1, 0, 0},
         {10, 5, 0}, {0, 1, 0}},
        {"the first drawn back", {{P{10, 0, 0}, P{0, 0, 0}}, {P{10, 0, 0}, P{10, 5, 0}}}, {0, 0, 0}, {1, 0, 0},
         {10, 5, 0}, {0, 1, 0}},
        {"the last drawn back", {{P{0, 0, 0}, P{10, 0, 0}}, {P{10, 0, 0}, P{20, 0, 0}}, {P{20, 5, 0}, P{20, 0, 0}}},
         {0, 0, 0}, {1, 0, 0}, {20, 5, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> chain;
        // Each row holds the coefficients of one coordinate by rising power: x = t, y = t squared,
        // z = 0.
        if (c.lines.empty())
            chain.push_back(cubic_curve(1, {{{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}}}));
        for (const auto& l : c.lines) chain.push_back(line(l[0], l[1]));
        const End s = end_of(chain, 1), f = end_of(chain, 2);
        ASSERT_EQ(s.failed, 0) << s.ier;
        ASSERT_EQ(f.failed, 0) << f.ier;
        expect_near(s.at, c.start, "start");
        expect_near(s.tangent, c.start_tangent, "start tangent");
        expect_near(f.at, c.finish, "end");
        expect_near(f.tangent, c.finish_tangent, "end tangent");
    }
}

TEST_F(ChainEnds, AChainThatDoesNotHoldTogetherOrAnEndOtherThanOneOrTwoIsRefused) {
    // The first line ends at x = 10 and the second starts at 20, so no end of one meets an end of
    // the other.
    const int a = line({0, 0, 0}, {10, 0, 0}), apart = line({20, 0, 0}, {30, 0, 0});
    // Both ends must be refused, although each end curve alone has a clear point and tangent.
    for (int end : {1, 2}) {
        const End r = end_of({a, apart}, end);
        EXPECT_EQ(r.failed, 1) << end;
        EXPECT_EQ(r.ier, hm::err::kBadValue) << end;
        guerjo();
    }
    // The single line is a good chain, so the end number 3 is the one thing that can be refused.
    const End r = end_of({a}, 3);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.ier, hm::err::kBadValue);
    guerjo();
    // A point is no curve.
    int point = 0;
    const P at{1, 1, 1};
    ASSERT_EQ(hm::make_point(*hm::slot(1), at.data(), &point), 0);
    // The element exists but is of the wrong kind, which gives another error than a broken chain.
    const End p = end_of({point}, 1);
    EXPECT_EQ(p.failed, 1);
    EXPECT_EQ(p.ier, hm::err::kWrongKind);
    guerjo();
}

}  // namespace
