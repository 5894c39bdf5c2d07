// The callout of the view in work drawn in another view: the check of the other view, and the
// callout placed beyond the other view's frame on the side the plane faces, or of another kind.
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "host/drafting/view_records.h"
#include "host/model/internal.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using CalloutInViewStep = int (*)(const int*, const int*);
namespace hd = host::dialogue;

// Views B (the XY plane), A (a vertical plane facing down and left in B), C (a plane facing -x)
// and D (a plane parallel to B's).
const char* const kCalloutInViewModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n"
    "bplane 0 0 0 0.7071067811865476 -0.7071067811865476 0 0 0 1\nview 1 0 200 0 -10 10 10 -10\n"
    "bplane 0 0 0 0 0 1 0 1 0\nview 1 0 400 0 -10 10 10 -10\n"
    "bplane 0 0 5 1 0 0 0 1 0\nview 1 0 600 0 -10 10 10 -10\n";

class CalloutInView : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kCalloutInViewModel, {});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        const hd::Program* p = hd::program("VIEWGEN");
        hd::open_segment(*p, 0);
        hd::open_segment(*p, p->segment_named("PLANE"));
        const auto& m = *host::model::slot(kModel);
        for (int v = 0; (v = host::model::next_element(m, v, host::model::kind::kView)) != 0;) views_.push_back(v);
        ASSERT_EQ(views_.size(), 4u);
        for (std::size_t k = 0; k < views_.size(); ++k) {
            const std::string name(1, "BACD"[k]);
            const int len = 1;
            ASSERT_EQ(gicide(&kModel, &views_[k], &len, name.data(), &ier, name.size()), 0);
        }
        check_ = viewtest::step_address<CalloutInViewStep>("A1TTC0");
        draw_ = viewtest::step_address<CalloutInViewStep>("A1TCC0");
        ASSERT_NE(check_, nullptr);
        ASSERT_NE(draw_, nullptr);
    }
    // The view called out (with its plane) in view B, for a case.
    void work_on(int view, int callout_case) {
        int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0, ier = 0;
        double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
        ASSERT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, frame,
                         &flag, &ier), 0);
        put("VAR_VIEW", view);
        put("VAR_PLAN", bplane);
        put("CAS_PLAN", callout_case);
        pick(views_[0]);
        messages_.clear();
    }
    static void pick(int view) {
        hd::Field* f = hd::fields().by_key("VUDEF");
        f->element = view;
        f->values.assign(1, hd::Value{hd::kInteger, view, 0, ""});
        hd::fields().latest_pick = f->id;
    }
    int run(CalloutInViewStep step) const { return step(&hd::fields().by_key("CAS_PLAN")->id, &hd::fields().by_key("VUDEF")->id); }
    static int callout_type(int view) {
        int type = -1, ier = 0;
        EXPECT_EQ(a10rct(&kModel, &view, &type, &ier), 0);
        return type;
    }
    static std::array<double, 2> at(int point) {
        const auto b = host::model::block(host::model::record(*host::model::slot(kModel), point));
        return {host::model::get_real(b[0]), host::model::get_real(b[1])};
    }
    bool said(const std::string& what) const {
        for (const auto& m : messages_)
            if (m.find(what) != std::string::npos) return true;
        return false;
    }
    std::vector<int> views_;
    CalloutInViewStep check_ = nullptr, draw_ = nullptr;
};

TEST_F(CalloutInView, TheOtherViewIsCheckedByHowItSeesThePlane) {
    const struct {
        int view;  // index into views_
        int callout_case;
        int answer;
        const char* message;
    } cases[] = {
        {1, 2, 0, nullptr},   // seen edge-on: a plane callout
        {1, 6, 1, "21017"},   // not face-on: no detail
        {3, 6, 0, nullptr},   // parallel: a detail
        {1, 8, 1, "21017"},   // no cut: no section
        {0, 2, 1, "21017"},   // the view itself
        {1, 5, 1, "21008"},   // no such case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << " case " << c.callout_case);
        work_on(views_[std::size_t(c.view)], c.callout_case);
        EXPECT_EQ(run(check_), c.answer);
        if (c.message) EXPECT_TRUE(said("Error " + std::string(c.message) + " "));
        else EXPECT_TRUE(messages_.empty());
    }
}

// A plane facing down and left in B has its callout beyond B's lower left corner; one facing -x
// beside the middle of B's left edge. Each points along the plane's trace in B.
TEST_F(CalloutInView, APlaneCalloutStandsBeyondTheFrameOnTheSideThePlaneFaces) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    int ier = 0;
    ASSERT_EQ(girvif(&kModel, &views_[0], &x1, &x2, &y1, &y2, &ier), 0);
    const double r = std::sqrt(0.5);
    const struct {
        int view;
        double place[2], direction[2];
    } cases[] = {
        {1, {x1 - 5, y1 - 5}, {r, -r}},
        {2, {x1 - 5, (y1 + y2) * 0.5}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const int view = views_[std::size_t(c.view)];
        work_on(view, 2);
        EXPECT_EQ(run(draw_), 0);
        EXPECT_EQ(callout_type(view), 1);
        int points[2] = {}, word = 0;
        double read[4] = {};
        ASSERT_EQ(a10rcp(&kModel, &view, read, points, &word, &ier), 0) << ier;
        const auto ahead = at(points[0]), behind = at(points[1]);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(ahead[std::size_t(i)], c.place[i] + 5 * c.direction[i], 1e-12) << i;
            EXPECT_NEAR(behind[std::size_t(i)], c.place[i] - 5 * c.direction[i], 1e-12) << i;
        }
        EXPECT_TRUE(said("Message 21018 ")) << (messages_.empty() ? "" : messages_[0]);
        int ws = 0, master = 0, draft = 0, vref = 0, current = 0, layer = 0;
        ASSERT_EQ(gircur(&kModel, &ws, &master, &draft, &vref, &current, &layer, &ier), 0);
        EXPECT_EQ(current, view);
    }
}

// A host call failing anywhere leaves either no callout and no point of it, or the whole callout.
TEST_F(CalloutInView, AFailingCallLeavesNoCalloutHalfMade) {
    const auto& m = *host::model::slot(kModel);
    const auto points = [&m] {
        int n = 0;
        for (int e = 0; (e = host::model::next_element(m, e, host::model::kind::kDrawPoint)) != 0;) ++n;
        return n;
    };
    const int view = views_[1];
    int before = 0;
    viewtest::sweep({"GMISEL", "GIRVIE", "GCRBPL", "GIRVIF", "GIDPT", "A10CCA", "A10MCP", "GIRIDE", "GICVIE"},
                    [&] {
                        int ier = 0;
                        a10dca(&kModel, &view, &ier);
                        work_on(view, 2);
                        before = points();
                    },
                    [&](int*) { return run(draw_); },
                    [&](int r, int, const char*) {
                        EXPECT_EQ(r, 0);
                        EXPECT_FALSE(messages_.empty());
                        if (callout_type(view) == 0) {
                            EXPECT_EQ(points(), before);
                            EXPECT_FALSE(said("Message 21018 "));
                            return;
                        }
                        int made[2] = {}, word = 0, ier = 0;
                        double reals[4] = {};
                        ASSERT_EQ(a10rcp(&kModel, &view, reals, made, &word, &ier), 0) << ier;
                        for (int p : made) EXPECT_NE(host::model::record(m, p), nullptr);
                    });
}

TEST_F(CalloutInView, OtherCasesMakeTheirKindAndRefusalsDrawNothing) {
    work_on(views_[3], 6);
    EXPECT_EQ(run(draw_), 0);
    EXPECT_EQ(callout_type(views_[3]), 3);
    for (const auto& [view, callout_case, message] : {std::tuple{0, 2, "21017"}, std::tuple{1, 5, "21008"}}) {
        SCOPED_TRACE(callout_case);
        work_on(views_[std::size_t(view)], callout_case);
        EXPECT_EQ(run(draw_), 0);
        EXPECT_EQ(callout_type(views_[std::size_t(view)]), 0);
        EXPECT_TRUE(said("Error " + std::string(message) + " "));
    }
}

}  // namespace
