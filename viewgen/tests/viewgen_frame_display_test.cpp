// The frame of the current view shown and hidden as its outline with grips, and a grip pick
// applied to the frame with its margin.
#include <array>
#include <set>

#include "host/endian.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using FrameStep = int (*)();
namespace hd = host::dialogue;

class FrameOutlineSteps : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {});
        open_view_function();
        int ier = 0;
        view_ = views().at(0);
        ASSERT_EQ(gicvie(&kModel, &view_, &ier), 0);
        // Scale 2, origin (10, 0): the draft point (x, y) is the view point ((x - 10) / 2, y / 2).
        set_frame({-50, 50, 50, -50});
        const int detail = 0, has_frame = 1;
        ASSERT_EQ(gicdtl(&kModel, &view_, &detail, &has_frame, &ier), 0);
        double tol[5];
        ASSERT_EQ(girtol(&kModel, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier), 0);
        margin_ = tol[1];
        hd::fields().declare("PTD_POS1", 5, {hd::kInteger});
        hd::fields().declare("PTD_POS2", 5, {hd::kInteger});
    }
    void set_frame(std::array<double, 4> f) const {
        const double origin[2] = {10, 0}, scale = 2, angle = 0;
        const int mirror = 0, flag = 0;
        int ier = 0;
        ASSERT_EQ(gicdvi(&kModel, &view_, &scale, &mirror, &angle, origin, f.data(), &flag, &ier), 0);
    }
    static FrameStep step(const char* name) {
        FrameStep f = viewtest::step_address<FrameStep>(name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f : [] { return -1; };
    }
    static std::set<int> all_elements() {
        const auto& m = *host::model::slot(kModel);
        std::set<int> out;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) out.insert(e);
        return out;
    }
    // The elements made since before: the outline's lines and grips.
    static std::vector<int> added_since(const std::set<int>& before) {
        std::vector<int> out;
        for (int e : all_elements())
            if (!before.count(e)) out.push_back(e);
        return out;
    }
    static std::array<double, 2> xy_of(int elem) {
        unsigned char w[16];
        int ier = 0;
        const int two = 2;
        EXPECT_EQ(girmat(&kModel, &elem, &two, w, &ier), 0);
        return {host::load_be_f64(w), host::load_be_f64(w + 8)};
    }
    static bool is_point(int elem) {
        int type = 0, form = 0, third = 0, ier = 0;
        girtp3(&kModel, &elem, &type, &form, &third, &ier);
        return type == kPointType;
    }
    // The grip among the elements at a view point, 0 when none.
    static int grip_at(const std::vector<int>& elems, double x, double y) {
        for (int e : elems)
            if (is_point(e) && xy_of(e) == std::array<double, 2>{x, y}) return e;
        return 0;
    }
    static constexpr int kPointType = 80;
    int display_state() const {
        int words[3] = {}, ier = 0;
        EXPECT_EQ(girdtl(&kModel, &view_, words, &ier), 0);
        return words[2];
    }
    std::vector<double> frame() const {
        double scale, angle, o[2], f[4];
        int draft, ws, filter, plane, set, mirror, flag, ier = 0;
        EXPECT_EQ(girvie(&kModel, &view_, &draft, &ws, &filter, &plane, &set, &scale, &mirror, &angle, o, f, &flag,
                         &ier),
                  0);
        return {f[0], f[1], f[2], f[3]};
    }
    static int view_point(double x, double y) {
        int e = 0, ier = 0;
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    static int two_points(int first, int second) {
        select_element("PTD_POS1", first);
        select_element("PTD_POS2", second);
        const int a = id("PTD_POS1"), b = id("PTD_POS2");
        auto f = viewtest::step_address<int (*)(const int*, const int*)>("A1TMF1");
        EXPECT_NE(f, nullptr);
        return f ? f(&a, &b) : -1;
    }
    // The outline goes with the test: the module's frame block outlives the model.
    void TearDown() override {
        step("A1TMF8")();
        step("A1TMF9")();
        ViewTest::TearDown();
    }
    int view_ = 0;
    double margin_ = 0;
};

TEST_F(FrameOutlineSteps, ShowDrawsTheOutlineOnceAndHideTakesItAway) {
    const std::set<int> before = all_elements();
    ASSERT_EQ(step("A1TMF8")(), 0);
    const std::vector<int> shown = added_since(before);
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(display_state(), 1);
    // The grips at (left, top), (right, bottom) and the centre, in the view's coordinates.
    EXPECT_NE(grip_at(shown, -30, 25), 0);
    EXPECT_NE(grip_at(shown, 20, -25), 0);
    EXPECT_NE(grip_at(shown, -5, 0), 0);
    // Shown again: nothing new.
    ASSERT_EQ(step("A1TMF8")(), 0);
    EXPECT_EQ(added_since(before), shown);

    ASSERT_EQ(step("A1TMF9")(), 0);
    EXPECT_TRUE(added_since(before).empty());
    EXPECT_EQ(display_state(), 2);
    ASSERT_EQ(step("A1TMF9")(), 0);
    EXPECT_EQ(display_state(), 2);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FrameOutlineSteps, AViewWithoutAFrameOnlyChangesItsState) {
    int ier = 0;
    const int detail = 0, none = 0;
    ASSERT_EQ(gicdtl(&kModel, &view_, &detail, &none, &ier), 0);
    const std::set<int> before = all_elements();
    ASSERT_EQ(step("A1TMF8")(), 0);
    EXPECT_TRUE(added_since(before).empty());
    EXPECT_EQ(display_state(), 1);
}

// A failure while the outline is drawn leaves none of it, and is not reported.
TEST_F(FrameOutlineSteps, AFailedShowLeavesNoPartOfTheOutline) {
    const std::set<int> before = all_elements();
    host::journal::record(true);
    host::journal::fail("GCDTPT", 9708, 3);
    ASSERT_EQ(step("A1TMF8")(), 0);
    const int fired = host::journal::count("GCDTPT");
    host::journal::reset();
    guerjo();
    ASSERT_EQ(fired, 3);
    EXPECT_TRUE(added_since(before).empty());
    EXPECT_TRUE(messages_.empty());
}

// A view whose scale gives no way back into its coordinates (a damaged record) draws no outline
// from points that were never converted.
TEST_F(FrameOutlineSteps, AViewWithoutAnInverseDrawsNoOutline) {
    host::model::Model& m = *host::model::slot(kModel);
    host::model::set_real(host::model::block(host::model::record(m, view_))[2], 0.0);
    const std::set<int> before = all_elements();
    ASSERT_EQ(step("A1TMF8")(), 0);
    EXPECT_TRUE(added_since(before).empty());
    guerjo();
}

// A grip picked, then the point it goes to: a corner takes the point, the centre moves the frame;
// every side gets the margin, and the outline is drawn again without it.
TEST_F(FrameOutlineSteps, AGripPickMovesItsCornerOrTheWholeFrameWithTheMargin) {
    const struct {
        double gx, gy;  // the grip, in view coordinates
        double left, right, top, bottom;
    } cases[] = {
        {-30, 25, 10, 50, 60, -50}, {20, -25, -50, 10, 50, 60}, {20, 25, -50, 10, 60, -50},
        {-30, -25, 10, 50, 50, 60}, {-5, 0, -40, 60, 110, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gx << "," << c.gy);
        set_frame({-50, 50, 50, -50});
        const std::set<int> before = all_elements();
        ASSERT_EQ(step("A1TMF8")(), 0);
        const int grip = grip_at(added_since(before), c.gx, c.gy);
        ASSERT_NE(grip, 0);
        // The view point (0, 30) is the draft point (10, 60).
        const int target = view_point(0, 30);
        ASSERT_EQ(two_points(grip, target), 0);
        ASSERT_EQ(step("A1TMF4")(), 0);
        const std::vector<double> got = frame();
        EXPECT_DOUBLE_EQ(got[0], c.left - margin_);
        EXPECT_DOUBLE_EQ(got[1], c.right + margin_);
        EXPECT_DOUBLE_EQ(got[2], c.top + margin_);
        EXPECT_DOUBLE_EQ(got[3], c.bottom - margin_);
        const std::vector<int> redrawn = added_since(before);
        EXPECT_NE(grip_at(redrawn, (c.left - 10) / 2, c.top / 2), 0);
        EXPECT_EQ(grip_at(redrawn, c.gx, c.gy) == 0, true) << "the old outline stays";
        ASSERT_EQ(step("A1TMF9")(), 0);
        int ier = 0;
        gidelt(&kModel, &target, &ier);
    }
    EXPECT_TRUE(messages_.empty());
}

// Two points away from the grips make the new frame with its margin and its outline.
TEST_F(FrameOutlineSteps, TwoPointsMakeANewFrame) {
    const std::set<int> before = all_elements();
    const int a = view_point(-10, 10), b = view_point(5, -5);
    ASSERT_EQ(two_points(a, b), 0);
    EXPECT_EQ(frame(), (std::vector<double>{-10 - margin_, 20 + margin_, 20 + margin_, -10 - margin_}));
    const std::vector<int> drawn = added_since(before);
    EXPECT_NE(grip_at(drawn, 5, 10), 0);    // (p2.x, p1.y)
    EXPECT_NE(grip_at(drawn, -2.5, 2.5), 0);  // the centre
    // Not a grip: A1TMF4 leaves the frame.
    ASSERT_EQ(step("A1TMF4")(), 0);
    EXPECT_EQ(frame(), (std::vector<double>{-10 - margin_, 20 + margin_, 20 + margin_, -10 - margin_}));
    EXPECT_TRUE(messages_.empty());
}

// A refused frame write changes nothing and is reported.
TEST_F(FrameOutlineSteps, ARefusedGripWriteKeepsFrameAndOutline) {
    const std::set<int> before = all_elements();
    ASSERT_EQ(step("A1TMF8")(), 0);
    const std::vector<int> shown = added_since(before);
    const int target = view_point(0, 30);
    ASSERT_EQ(two_points(grip_at(shown, -30, 25), target), 0);
    host::journal::fail("GICDVI", 9708, 1);
    ASSERT_EQ(step("A1TMF4")(), 0);
    host::journal::reset();
    EXPECT_EQ(frame(), (std::vector<double>{-50, 50, 50, -50}));
    for (int e : shown) EXPECT_NE(host::model::record(*host::model::slot(kModel), e), nullptr);
    ASSERT_FALSE(messages_.empty());
    EXPECT_NE(messages_.front().find("9708"), std::string::npos) << messages_.front();
}

}  // namespace

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;

// A side of the outline picked and moved, the frame made infinite, and picks made in another
// view handed on.
class FrameSideSteps : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n",
              {"CADRE", "PTD_POS1", "PTD_POS3", "VAR_VIEW", "C0M_PTD1"});
        for (const char* k : {"INFINITE", "SUITE001"}) hd::fields().declare(k, 5, {});
        open_view_function();
        int ier = 0;
        view_ = views().at(0);
        ASSERT_EQ(gicvie(&kModel, &view_, &ier), 0);
        // Scale 2, origin (10, 0): the view point (x, y) is the draft point (2x + 10, 2y).
        const double origin[2] = {10, 0}, scale = 2, angle = 0, f[4] = {-50, 50, 50, -50};
        const int mirror = 0, flag = 0, detail = 0, has_frame = 1;
        ASSERT_EQ(gicdvi(&kModel, &view_, &scale, &mirror, &angle, origin, f, &flag, &ier), 0);
        ASSERT_EQ(gicdtl(&kModel, &view_, &detail, &has_frame, &ier), 0);
        double tol[5];
        ASSERT_EQ(girtol(&kModel, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier), 0);
        margin_ = tol[1];
        big_ = tol[2];
        outline_ = shown();
    }
    void TearDown() override {
        run0("A1TMF9");
        ViewTest::TearDown();
    }
    static void run0(const char* name) {
        const auto f = viewtest::step_address<int (*)()>(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f(), 0);
    }
    template <class F, class... A>
    static int run(const char* name, A... ids) {
        const auto f = viewtest::step_address<F>(name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f(&ids...) : -1;
    }
    static std::set<int> elements() {
        const auto& m = *host::model::slot(kModel);
        std::set<int> out;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) out.insert(e);
        return out;
    }
    // The outline shown: its grips, then its sides top, left, right and bottom.
    std::vector<int> shown() {
        const std::set<int> before = elements();
        run0("A1TMF8");
        std::vector<int> out;
        for (int e : elements())
            if (!before.count(e)) out.push_back(e);
        EXPECT_EQ(out.size(), 9u);
        return out;
    }
    std::vector<double> frame() const {
        double scale, angle, o[2], f[4];
        int draft, ws, filter, plane, set, mirror, flag, ier = 0;
        EXPECT_EQ(girvie(&kModel, &view_, &draft, &ws, &filter, &plane, &set, &scale, &mirror, &angle, o, f, &flag,
                         &ier),
                  0);
        return {f[0], f[1], f[2], f[3]};
    }
    static int view_point(double x, double y) {
        int e = 0, ier = 0;
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    // The side picked at a view point.
    static int pick_side(int side, double x, double y) {
        select_element("CADRE", side);
        hd::Field* f = hd::fields().by_key("CADRE");
        f->point[0] = x;
        f->point[1] = y;
        return run<int (*)(const int*)>("A1TMF2", id("CADRE"));
    }
    bool reported(int number) const {
        for (const auto& m : messages_)
            if (viewtest::shows(m, number)) return true;
        return false;
    }
    static void expect_frame(const std::vector<double>& got, const std::vector<double>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
    }
    int view_ = 0;
    double margin_ = 0, big_ = 0;
    std::vector<int> outline_;
};

TEST_F(FrameSideSteps, APickedSideMovesToThePointAndEverySideGetsTheMargin) {
    const double m = margin_;
    // Left side picked at (-30, 0); the view points (x, y) of the four targets in draft are
    // (2x + 10, 2y).
    const struct {
        const char* name;
        int side;
        double ax, ay, bx, by;
        std::vector<double> frame;
        std::size_t drawn;  // elements of the outline drawn again
    } cases[] = {
        {"left inwards", 6, -30, 0, -10, 7, {-10 - m, 50 + m, 50 + m, -50 - m}, 9},
        {"top down", 5, 0, 25, 3, 5, {-50 - m, 50 + m, 10 + m, -50 - m}, 9},
        {"left onto the right", 6, -30, 0, 20, 0, {50 - m, 50 + m, 50 + m, -50 - m}, 3},
        {"bottom onto the top", 8, 0, -25, 0, 25, {-50 - m, 50 + m, 50 + m, 50 - m}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a fresh model, the outline of the last one hidden first.
        run0("A1TMF9");
        SetUp();
        messages_.clear();
        ASSERT_EQ(pick_side(outline_[std::size_t(c.side)], c.ax, c.ay), 0);
        EXPECT_FALSE(reported(21113));
        select_element("PTD_POS3", view_point(c.bx, c.by));
        const std::set<int> before = elements();
        EXPECT_EQ((run<int (*)(const int*, const int*)>("A1TMF3", id("CADRE"), id("PTD_POS3"))), 0);
        expect_frame(frame(), c.frame);
        std::size_t added = 0;
        for (int e : elements()) added += before.count(e) ? 0 : 1;
        EXPECT_EQ(added, c.drawn);
        // The old outline is gone.
        for (int e : outline_) EXPECT_FALSE(elements().count(e)) << e;
        EXPECT_TRUE(messages_.empty()) << messages_.front();
    }
}

// The point made where the side was picked is temporary: it goes with the outline it was picked
// on, and is not left in the draft after each move.
TEST_F(FrameSideSteps, TheSidePickPointGoesWithTheOutline) {
    const std::set<int> before = elements();
    ASSERT_EQ(pick_side(outline_[6], -30, 0), 0);
    std::vector<int> made;
    for (int e : elements())
        if (!before.count(e)) made.push_back(e);
    ASSERT_EQ(made.size(), 1u);
    const int point = made[0];
    select_element("PTD_POS3", view_point(-10, 7));
    EXPECT_EQ((run<int (*)(const int*, const int*)>("A1TMF3", id("CADRE"), id("PTD_POS3"))), 0);
    EXPECT_FALSE(elements().count(point));
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(FrameSideSteps, APickThatIsNoSideIsRefused) {
    EXPECT_EQ(pick_side(outline_[0], -30, 25), 0);
    EXPECT_TRUE(reported(21113));
    messages_.clear();
    EXPECT_EQ(pick_side(view_point(0, 0), 0, 0), 0);
    EXPECT_TRUE(reported(21113));
}

TEST_F(FrameSideSteps, AYesMakesTheFrameInfinite) {
    const int infinite = id("INFINITE");
    EXPECT_EQ(run<int (*)(const int*)>("A1TMF5", infinite), 0);
    expect_frame(frame(), {-50, 50, 50, -50});
    EXPECT_TRUE(elements().count(outline_[0]));
    int ier = 0;
    ASSERT_EQ(gmoevt(&infinite, &ier), 0);
    EXPECT_EQ(run<int (*)(const int*)>("A1TMF5", infinite), 0);
    expect_frame(frame(), {-big_, big_, big_, -big_});
    for (int e : outline_) EXPECT_FALSE(elements().count(e)) << e;
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FrameSideSteps, PicksInAnotherViewAreHandedOn) {
    const int var_view = id("VAR_VIEW"), suite = id("SUITE001"), point = id("PTD_POS1"), kept = id("C0M_PTD1");
    const int cadre = id("CADRE");
    const int picked = view_point(1, 1);
    for (const int other : {view_, view_ + 1000}) {
        SCOPED_TRACE(other);
        int ier = 0;
        ASSERT_EQ(gmoraz(&suite, &ier), 0);
        hd::fields().by_key("C0M_PTD1")->values.clear();
        hd::fields().by_key("C0M_PTD1")->element = 0;
        put("VAR_VIEW", other);
        select_element("PTD_POS1", picked);
        select_element("CADRE", outline_[5]);
        EXPECT_EQ((run<int (*)(const int*, const int*, const int*, const int*)>("A1TMF6", var_view, point, suite, kept)),
                  0);
        const bool elsewhere = other != view_;
        EXPECT_EQ(gmiyes(&suite, &ier) != 0, elsewhere);
        EXPECT_EQ(hd::fields().by_key("C0M_PTD1")->element, elsewhere ? picked : 0);
        ASSERT_EQ(gmoraz(&suite, &ier), 0);
        EXPECT_EQ((run<int (*)(const int*, const int*, const int*)>("A1TMF7", var_view, cadre, suite)), 0);
        EXPECT_EQ(gmiyes(&suite, &ier) != 0, elsewhere);
        // A side picked in another view is not taken as a side of this one.
        messages_.clear();
        EXPECT_EQ(pick_side(outline_[6], -30, 0), 0);
        EXPECT_EQ(hd::fields().by_key("CADRE")->element, outline_[6]);
        EXPECT_EQ(reported(21113), false);
    }
}

}  // namespace
