// The callout of a view moved by picks: its two points by one point, which keeps the callout's
// direction and place along it, or by two; a pick in another view carried through the draft.
#include <array>

#include "host/drafting/view_records.h"
#include "host/endian.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;

// Plane 1 with view 1 at the origin; plane 2 with view 2, its origin at (100, 0).
const char* kCalloutMovesModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 100 0 50 150 50 -50\n";

class CalloutMoves : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kCalloutMovesModel, {"MOVE_TXT", "MOVE_PTT", "MOVE_PT0", "MOVE_PT1", "MOVE_PT2"});
        open_view_function();
        const std::vector<int> v = views();
        view1_ = v.at(0);
        view2_ = v.at(1);
        put("VAR_VIEW", view1_);
        for (const char* k : {"MOVE_TXT", "MOVE_PTT", "MOVE_PT0", "MOVE_PT1", "MOVE_PT2"})
            hd::fields().by_key(k)->values.clear();
        // A callout of type 1 on view 1, its points at (0, 0) and (10, 0).
        int ier = 0;
        const int none = 0, one = 1;
        const double dir[3] = {1, 0, 0};
        mark_ = on_view(view1_, 3, 3);
        ASSERT_EQ(a10cca(&kModel, &view1_, &none, &one, &mark_, dir, &ier), 0) << ier;
        points_ = {on_view(view1_, 0, 0), on_view(view1_, 10, 0)};
        const double reals[4] = {1, 2, 3, 4};
        const int word = 7;
        ASSERT_EQ(a10mcp(&kModel, &view1_, reals, points_.data(), &word, &ier), 0);
    }
    int plane_of(int view) const {
        double scale, angle, o[2], f[4];
        int draft, ws, filter, plane = 0, set, mirror, flag, ier = 0;
        girvie(&kModel, &view, &draft, &ws, &filter, &plane, &set, &scale, &mirror, &angle, o, f, &flag, &ier);
        return plane;
    }
    int on_view(int view, double x, double y) const {
        const int plane = plane_of(view);
        int ier = 0, e = 0;
        EXPECT_EQ(gicbpl(&kModel, &plane, &ier), 0);
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    static std::array<double, 2> xy_of(int elem) {
        unsigned char w[16];
        int ier = 0;
        const int two = 2;
        EXPECT_EQ(girmat(&kModel, &elem, &two, w, &ier), 0);
        return {host::load_be_f64(w), host::load_be_f64(w + 8)};
    }
    static int move() {
        auto f = viewtest::step_address<int (*)()>("A1TMC0");
        EXPECT_NE(f, nullptr);
        return f ? f() : -1;
    }
    void expect_points(std::array<double, 2> a, std::array<double, 2> b) const {
        double reals[4];
        int points[2], word = 0, ier = 0;
        ASSERT_EQ(a10rcp(&kModel, &view1_, reals, points, &word, &ier), 0);
        EXPECT_EQ(std::vector<int>(points, points + 2), (std::vector<int>{points_[0], points_[1]}));
        EXPECT_EQ((std::vector<double>(reals, reals + 4)), (std::vector<double>{1, 2, 3, 4}));
        EXPECT_EQ(word, 7);
        const auto pa = xy_of(points[0]), pb = xy_of(points[1]);
        EXPECT_NEAR(pa[0], a[0], 1e-12);
        EXPECT_NEAR(pa[1], a[1], 1e-12);
        EXPECT_NEAR(pb[0], b[0], 1e-12);
        EXPECT_NEAR(pb[1], b[1], 1e-12);
    }
    int view1_ = 0, view2_ = 0, mark_ = 0;
    std::array<int, 2> points_{};
};

TEST_F(CalloutMoves, OnePointKeepsTheDirectionAndThePlaceAlongIt) {
    select_element("MOVE_PT0", on_view(view1_, 5, 5));
    ASSERT_EQ(move(), 0);
    expect_points({5, 5}, {10, 5});
    EXPECT_TRUE(messages_.empty());
    // The points stay in the model, off the display.
    int show = 1, pick, colour, reserved, width, line, ier = 0;
    ASSERT_EQ(girvis(&kModel, &points_[0], &show, &pick, &colour, &reserved, &width, &line, &ier), 0);
    EXPECT_EQ(show, 0);
}

TEST_F(CalloutMoves, TwoPointsPlaceTheSecondAlongTheCalloutsDirection) {
    const struct {
        std::array<double, 2> q1, q2, a, b;
    } cases[] = {
        {{0, 20}, {30, 25}, {0, 20}, {30, 20}},
        // The second on the first: a parameter of 0 counts as 1.
        {{4, 4}, {4, 4}, {4, 4}, {14, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q1[0] << "," << c.q1[1]);
        int ier = 0;
        for (int i = 0; i < 2; ++i) {
            const double at[2] = {i == 0 ? 0.0 : 10.0, 0.0};
            const int place = 1;
            ASSERT_EQ(gymtpo(&kModel, &points_[std::size_t(i)], &place, at, &ier), 0);
        }
        select_element("MOVE_PT1", on_view(view1_, c.q1[0], c.q1[1]));
        select_element("MOVE_PT2", on_view(view1_, c.q2[0], c.q2[1]));
        ASSERT_EQ(move(), 0);
        expect_points(c.a, c.b);
    }
    EXPECT_TRUE(messages_.empty());
}

// A point picked in view 2 at (-90, 5) lies at (10, 5) on the draft, which is view 1's (10, 5);
// the second point (10, 0) projects onto the first, so the callout keeps its length.
TEST_F(CalloutMoves, APickInAnotherViewIsCarriedThroughTheDraft) {
    select_element("MOVE_PT0", on_view(view2_, -90, 5));
    ASSERT_EQ(move(), 0);
    expect_points({10, 5}, {20, 5});
}

TEST_F(CalloutMoves, AFailedRecordWriteIsReportedAndKeepsTheRecord) {
    select_element("MOVE_PT0", on_view(view1_, 5, 5));
    host::journal::fail("A10MCP", 9708, 1);
    ASSERT_EQ(move(), 0);
    host::journal::reset();
    ASSERT_FALSE(messages_.empty());
    EXPECT_NE(messages_.front().find("9708"), std::string::npos) << messages_.front();
    double reals[4];
    int points[2], word = 0, ier = 0;
    ASSERT_EQ(a10rcp(&kModel, &view1_, reals, points, &word, &ier), 0);
    EXPECT_EQ(std::vector<int>(points, points + 2), (std::vector<int>{points_[0], points_[1]}));
    expect_points({0, 0}, {10, 0});
}

}  // namespace
