// The road of one request through the monitor: "ACT VIEW", "New", the projection kind and a point
// beside the view of the drawing make a projection view, computed at once, with its panels built
// on the way; a failure at any host call of the road leaves no half-made view.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "host/drafting/internal.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class NewViewRoad : public viewtest::ViewTest {
protected:
    void SetUp() override { begin(); }
    void begin() {
        start(file_text(std::string(kScriptDir) + "/box_and_circle.vld"), {});
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        defining_ = views().at(0);
    }
    int play() {
        messages_.clear();
        int ier = 0;
        host::dialogue::play("VIEWGEN", script_, "new_projection_view.dlg", &ier);
        return ier;
    }
    bool reported(int number) const {
        for (const std::string& m : messages_)
            if (viewtest::shows(m, number)) return true;
        return false;
    }
    // The elements of the drawing; the drafting settings the steps write (the pending identifier,
    // the identifier counter) are not counted.
    static int elements() {
        const auto& m = *host::model::slot(1);
        int n = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0))
            if (!host::model::is_kind(m, e, host::model::kind::kParameter, 0)) ++n;
        return n;
    }
    static const host::dialogue::PanelObject* panel(const char* name) { return host::dialogue::panels().find(name); }
    const std::string script_ = file_text(std::string(kScriptDir) + "/new_projection_view.dlg");
    int defining_ = 0;
};

TEST_F(NewViewRoad, TheScriptMakesAComputedProjectionViewBesideTheView) {
    ASSERT_EQ(play(), 0);
    EXPECT_TRUE(reported(21023));
    // The closing message is told in words, naming the view by its identification.
    EXPECT_TRUE(std::any_of(messages_.begin(), messages_.end(), [](const std::string& m) {
        return m.find("View A was created and computed") != std::string::npos;
    })) << (messages_.empty() ? std::string() : messages_.back());
    const auto after = views();
    ASSERT_EQ(after.size(), 2u);
    const int view = after[1];
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0, ier = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    ASSERT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame,
                     &flag, &ier), 0);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(origin[0], 100.0);
    EXPECT_EQ(origin[1], 0.0);
    // On the right in the first-angle convention: seen from the left, U along Z and V along Y.
    double o[3], u[3], v[3];
    ASSERT_EQ(gcrbpl(&kModel, &plane, o, u, v, &ier), 0);
    const double expected_u[3] = {0, 0, 1}, expected_v[3] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o[i], 0.0);
        EXPECT_EQ(u[i], expected_u[i]) << i;
        EXPECT_EQ(v[i], expected_v[i]) << i;
    }
    // Its drawing is the box's 30 x 20 outline and the circle's diameter, at the origin (100, 0).
    std::vector<int> made;
    ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(1), view, &made));
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    int lines = 0;
    for (int e : made) {
        if (!host::model::is_kind(*host::model::slot(1), e, host::model::kind::kDrawLine, 0)) continue;
        ++lines;
        for (const auto& p : viewtest::drawn(view, e)) {
            xmin = std::min(xmin, p[2]);
            xmax = std::max(xmax, p[2]);
            ymin = std::min(ymin, p[1]);
            ymax = std::max(ymax, p[1]);
        }
    }
    EXPECT_GE(lines, 9);
    EXPECT_NEAR(xmin, 100, 1e-9);
    EXPECT_NEAR(xmax, 130, 1e-9);
    EXPECT_NEAR(ymin, -5, 1e-9);
    EXPECT_NEAR(ymax, 20, 1e-9);
    // Computed: its update mark no longer asks for a computation.
    int indicator = -1, date = 0;
    ASSERT_EQ(a10rvi(&kModel, &view, &indicator, &date, &ier), 0);
    EXPECT_EQ(indicator, 0);
    EXPECT_EQ(date, 20261228);
    // The defining view is current again, and the bracket of the function is closed on its plane.
    int cur[6] = {};
    gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier);
    EXPECT_EQ(cur[4], defining_);
    int current_plane = 0;
    girbpl(&kModel, &current_plane, &ier);
    EXPECT_NE(current_plane, plane);
}

TEST_F(NewViewRoad, ThePanelsOfTheRoadAreBuiltOnTheWay) {
    ASSERT_EQ(play(), 0);
    ASSERT_NE(panel("SESSION"), nullptr);
    const auto* actions = panel("PANEL5");
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->parent, "SESSION");
    // The caller handed in no panel type: the first, in the plain presentation.
    EXPECT_EQ(actions->ints.at("PNLTYPE"), 1);
    EXPECT_EQ(actions->ints.at("OFFSET"), 3);
    ASSERT_NE(panel("MOD1_COM"), nullptr);
    // No action state was handed in: no choice is offered.
    for (const auto& [name, o] : host::dialogue::panels().all()) EXPECT_NE(o.parent, "MOD1_COM") << name;
    const auto* kinds = panel("PANEL8");
    ASSERT_NE(kinds, nullptr);
    EXPECT_FALSE(kinds->visible);  // hidden again once the kind was chosen
    EXPECT_EQ(panel("VIEW_VLI")->ints.at("LSTSIZE"), 8);
    EXPECT_EQ(panel("VIEW_VLI")->texts.at("INDEX"), "VIEW_CLI");
    EXPECT_EQ(panel("VIEW_COL")->parent, "VIEW_VLI");
    // Built on the way, and hidden again by their callbacks once the dialogue was left.
    EXPECT_FALSE(panel("PANEL21")->visible);
    EXPECT_EQ(panel("PANEL21")->ints.at("PNLLOC"), 4);
    EXPECT_EQ(panel("RG1VALU1")->parent, "PAN21RG1");
    EXPECT_FALSE(panel("PANEL16")->visible);
    EXPECT_EQ(panel("INFO_VUE")->parent, "PANEL16");
}

// The function entered again builds its panels again: a second "New" makes a second view.
TEST_F(NewViewRoad, TheFunctionEnteredAgainBuildsItsPanelsAgain) {
    const std::string road = "menu ACT VIEW\nchoose VCREA_C0\nset VIEW_VLI VIEW_PRO0001\nchoose VIEW_PRO\n";
    const std::string script = road + "point PTD_INDI 100 0\nanswer CREATION IND_NEC=1 DAT_NEC=20261228\nleave\n" +
                               road + "point PTD_INDI 0 -100\nanswer CREATION IND_NEC=1 DAT_NEC=20261228\nleave\n";
    messages_.clear();
    int ier = 0;
    ASSERT_EQ(host::dialogue::play("VIEWGEN", script, "twice.dlg", &ier), 0) << host::error_message(ier);
    EXPECT_FALSE(reported(host::err::kPanelExists)) << messages_.front();
    EXPECT_EQ(views().size(), 3u);
    EXPECT_EQ(panel("VIEW_VLI")->ints.at("LSTSIZE"), 8);
}

// The update date of a creation is an integer: any other answer is refused and makes no view.
TEST_F(NewViewRoad, AnUpdateDateThatIsNotAnIntegerIsRefused) {
    for (const char* date : {"abc", "2.5", "1e3"}) {
        SCOPED_TRACE(date);
        const std::string script = "menu ACT VIEW\nchoose VCREA_C0\nset VIEW_VLI VIEW_PRO0001\nchoose VIEW_PRO\n"
                                   "point PTD_INDI 100 0\nanswer CREATION IND_NEC=1 DAT_NEC=" +
                                   std::string(date) + "\nleave\n";
        int ier = 0;
        EXPECT_NE(host::dialogue::play("VIEWGEN", script, "date.dlg", &ier), 0);
        EXPECT_NE(host::error_message(ier).find(std::string(date) + " is not an integer"), std::string::npos)
            << host::error_message(ier);
        EXPECT_EQ(views().size(), 1u);
    }
}

// A name typed in the view-name panel before the point: the new view bears it, upper-cased.
TEST_F(NewViewRoad, ANameTypedForTheNewViewIsTheViewsName) {
    const std::string script =
        "menu ACT VIEW\nchoose VCREA_C0\nset VIEW_VLI VIEW_PRO0002\nchoose VIEW_PRO\nset RG1VALU1 view q\n"
        "point PTD_INDI 100 0\nanswer CREATION IND_NEC=1 DAT_NEC=20261228\nleave\n";
    messages_.clear();
    int ier = 0;
    ASSERT_EQ(host::dialogue::play("VIEWGEN", script, "named.dlg", &ier), 0) << host::error_message(ier);
    const std::vector<int> v = views();
    ASSERT_EQ(v.size(), 2u);
    char name[80];
    int len = 0;
    ASSERT_EQ(giride(&kModel, &v[1], &len, name, &ier, sizeof name), 0);
    EXPECT_EQ(std::string(name, std::size_t(len)), "VIEW Q");
}

// Each host call the road makes, failed in turn: the script stops with that failure or goes on
// past a step that reports it; either way the drawing holds the defining view and at most one
// new view, which is then whole: computed, with its drawing.
TEST_F(NewViewRoad, AFailureAtAnyHostCallLeavesNoHalfMadeView) {
    host::journal::record(true);
    ASSERT_EQ(play(), 0);
    const int whole = elements();
    // Each host call with the step it falls in.
    std::vector<std::pair<std::string, std::string>> calls;
    std::string step;
    for (const auto& c : host::journal::calls()) {
        if (c.routine == "STEP") step = c.key;
        else calls.emplace_back(c.routine, step);
    }
    host::journal::reset();
    ASSERT_GT(calls.size(), 100u);
    std::map<std::string, int> seen;
    int refused = 0;
    for (const auto& [routine, in_step] : calls) {
        const int nth = ++seen[routine];
        begin();
        const int count = elements();
        host::journal::fail(routine, 7001, nth);
        const std::string where = routine + " #" + std::to_string(nth);
        SCOPED_TRACE(where);
        play();
        host::journal::reset();
        const auto after = views();
        ASSERT_GE(after.size(), 1u);
        ASSERT_LE(after.size(), 2u);
        if (after.size() == 1) {
            ++refused;
            // Only the marker point of the defining view may have been shown.
            EXPECT_LE(elements(), count + 1);
            continue;
        }
        std::vector<int> made;
        ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(1), after[1], &made));
        int indicator = -1, date = 0, ier = 0;
        a10rvi(&kModel, &after[1], &indicator, &date, &ier);
        EXPECT_FALSE(made.empty() && indicator != 0);
        // Nothing beyond what the road makes when nothing fails, but for a temporary element whose
        // deletion the host refused, or the marker point when its clean-up met the failure.
        EXPECT_LE(elements(), whole + (routine == "GIDELT" || in_step == "A1TBV4" ? 1 : 0));
    }
    EXPECT_GT(refused, 0);
}

// A projection view made beside a view turned and scaled together is drawn at the defining view's
// scale once: the pyramid (base 20, height 30) seen from its side spans 30 s along the pyramid's
// axis and 20 s (|cos a| + |sin a|) across, for the angle a and the scale s of the defining view.
// The point picked to the right of the defining view lies above it in the view turned by 90
// degrees: that new view stands on it, its axis up the draft.
TEST_F(NewViewRoad, AViewBesideATurnedAndScaledViewIsDrawnAtItsScaleOnce) {
    const std::string pyramid = file_text(std::string(kScriptDir) + "/pyramid.vld");
    const std::string script = file_text(std::string(kScriptDir) + "/new_projection_view.dlg");
    const std::string defining = "view 1 0 ";
    ASSERT_NE(pyramid.find(defining), std::string::npos);
    const struct {
        double scale, angle;
        bool standing;
    } cases[] = {{1, 0, false}, {2, 0, false}, {1, 30, false}, {2, 30, false}, {3, -40, false}, {0.5, 90, true}};
    for (const auto& [scale, angle, standing] : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << " angle " << angle);
        std::string text = pyramid;
        text.replace(text.find(defining), defining.size(),
                     "view " + std::to_string(scale) + " " + std::to_string(angle) + " ");
        start(text, {});
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        ASSERT_EQ(host::dialogue::play("VIEWGEN", script, "new_projection_view.dlg", &ier), 0) << ier;
        const auto all = views();
        ASSERT_EQ(all.size(), 2u);
        std::vector<int> made;
        ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(1), all[1], &made));
        // The drafting lines in the view's own coordinates: normal (a, b), distance c, ends t1, t2.
        double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
        int lines = 0;
        for (int e : made) {
            const host::model::Word* r = host::model::record(*host::model::slot(1), e);
            if (host::model::header(r).type != host::model::kind::kDrawLine) continue;
            const auto b = host::model::block(r);
            const double a = host::model::get_real(b[0]), bb = host::model::get_real(b[1]),
                         c = host::model::get_real(b[2]);
            for (std::size_t k : {3u, 4u}) {
                const double t = host::model::get_real(b[k]);
                const double p[2] = {c * a + t * bb, c * bb - t * a};
                for (int i = 0; i < 2; ++i) low[i] = std::min(low[i], p[i]), high[i] = std::max(high[i], p[i]);
            }
            ++lines;
        }
        ASSERT_GT(lines, 0);
        int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0;
        double view_scale = 0, view_angle = 0, origin[2] = {}, frame[4] = {};
        ASSERT_EQ(girvie(&kModel, &all[1], &draft, &ws, &filter, &plane, &axis, &view_scale, &mirror, &view_angle,
                         origin, frame, &flag, &ier), 0);
        EXPECT_EQ(view_scale, scale);
        EXPECT_EQ(view_angle, 0.0);
        const double turn = angle * std::numbers::pi / 180.0;
        const double along = 30 * scale, across = 20 * scale * (std::fabs(std::cos(turn)) + std::fabs(std::sin(turn)));
        EXPECT_NEAR((high[0] - low[0]) * view_scale, standing ? across : along, 1e-9);
        EXPECT_NEAR((high[1] - low[1]) * view_scale, standing ? along : across, 1e-9);
    }
}

}  // namespace
