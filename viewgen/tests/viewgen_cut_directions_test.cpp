// The cut's directions from a picked drafting line: the reference along the line as drawn, the
// arrow across it to its left; a pick that is no line, or a write refused half-way, leaves both
// as they were.
#include <array>

#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;

class CutDirections : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        const hd::Program* p = hd::program("VIEWGEN");
        hd::open_segment(*p, 0);
        hd::open_segment(*p, p->segment_named("VIEW"));
        const int view = views().at(0);
        ASSERT_EQ(gicvie(&kModel, &view, &ier), 0);
    }
    // Runs the step on the element picked; the directions it leaves, empty when none.
    static std::array<std::vector<double>, 2> directions_from(int picked) {
        hd::fields().by_key("LND_REFR")->element = picked;
        using Step = int (*)(const int*, const int*, const int*);
        Step step = viewtest::step_address<Step>("A1TG55");
        EXPECT_NE(step, nullptr);
        std::array<std::vector<double>, 2> out;
        if (!step) return out;
        const int line = id("LND_REFR"), reference = id("REFERNCE"), arrow = id("AROW_DIR");
        EXPECT_EQ(step(&line, &reference, &arrow), 0);
        for (std::size_t k = 0; k < 2; ++k)
            for (const hd::Value& v : hd::fields().by_key(k == 0 ? "REFERNCE" : "AROW_DIR")->values)
                out[k].push_back(v.real);
        return out;
    }
};

TEST_F(CutDirections, ALineGivesTheReferenceAlongItAndTheArrowAcross) {
    struct Case {
        std::array<double, 2> from, to;
        std::vector<double> reference, arrow;
    };
    const Case cases[] = {
        {{0, 10}, {10, 10}, {1, 0}, {0, 1}},
        {{10, 10}, {0, 10}, {-1, 0}, {0, -1}},
        {{5, -20}, {5, 20}, {0, 1}, {-1, 0}},
        {{0, 0}, {3, 4}, {0.6, 0.8}, {-0.8, 0.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from[0] << "," << c.from[1] << " to " << c.to[0] << "," << c.to[1]);
        int e = 0, ier = 0;
        const int bounded = 1;
        ASSERT_EQ(gcdln(&kModel, c.from.data(), &bounded, c.to.data(), &bounded, &e, &ier), 0);
        const auto got = directions_from(e);
        ASSERT_EQ(got[0].size(), 2u);
        ASSERT_EQ(got[1].size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(got[0][i], c.reference[i], 1e-15) << i;
            EXPECT_NEAR(got[1][i], c.arrow[i], 1e-15) << i;
        }
    }
}

// Directions set before the pick, as a previous line gave them.
void hold_directions(const std::vector<double>& reference, const std::vector<double>& arrow) {
    for (std::size_t k = 0; k < 2; ++k) {
        auto& values = hd::fields().by_key(k == 0 ? "REFERNCE" : "AROW_DIR")->values;
        values.clear();
        for (double r : k == 0 ? reference : arrow) values.push_back(hd::Value{hd::kReal, 0, r, ""});
    }
}

TEST_F(CutDirections, APickThatIsNoLineLeavesTheDirectionsAndReportsNothing) {
    int ier = 0, point = 0, circle = 0;
    const double at[2] = {30, 40}, zero = 0, full = 360, radius = 5;
    ASSERT_EQ(gidpt(&kModel, at, &point, &ier), 0);
    ASSERT_EQ(gidcir(&kModel, at, &radius, &zero, &full, &circle, &ier), 0);
    for (int picked : {0, point, circle}) {
        SCOPED_TRACE(picked);
        hold_directions({0, 1}, {-1, 0});
        messages_.clear();
        const auto got = directions_from(picked);
        EXPECT_EQ(got[0], (std::vector<double>{0, 1}));
        EXPECT_EQ(got[1], (std::vector<double>{-1, 0}));
        EXPECT_TRUE(messages_.empty());
    }
}

// A write refused half-way puts both directions back as they were, held or not: a new reference
// with the former arrow would cut from the wrong side.
TEST_F(CutDirections, AWriteRefusedHalfWayLeavesBothDirectionsAsTheyWere) {
    int line = 0, ier = 0;
    const double from[2] = {0, 0}, to[2] = {3, 4};
    const int bounded = 1;
    ASSERT_EQ(gcdln(&kModel, from, &bounded, to, &bounded, &line, &ier), 0);
    const std::vector<double> none;
    for (const auto& before : {std::array<std::vector<double>, 2>{{{1, 0}, {0, 1}}}, {none, none}}) {
        for (int nth = 1; nth <= 4; ++nth) {
            SCOPED_TRACE(testing::Message() << "held " << before[0].size() << ", write " << nth << " refused");
            hold_directions(before[0], before[1]);
            messages_.clear();
            host::journal::reset();
            host::journal::fail("GMOKEY", 9708, nth);
            const auto got = directions_from(line);
            host::journal::reset();
            EXPECT_EQ(got[0], before[0]);
            EXPECT_EQ(got[1], before[1]);
            EXPECT_TRUE(messages_.empty());
        }
    }
}

}  // namespace
