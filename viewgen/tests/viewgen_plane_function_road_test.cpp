// The plane function played as scripts from "ACT PLAN": the gaps of a callout's element picked
// limit by limit, and the plane of the view in work taken from a screen window. Leaving at a
// prompt leaves the model as it was; a host failure at any call of these roads leaves nothing
// half done.
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/drafting/callout_gaps.h"
#include "host/drafting/internal.h"
#include "host/drafting/view_records.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hm = host::model;

// View 1 on the plane through (1, 2, 3) along y and z with a line across it; view 2, its origin
// at (100, 0), with two points that lie at x = 3 and x = 7 of view 1 once on the sheet.
const char* const kPlaneRoadModel =
    "draft D1\n"
    "bplane 1 2 3 0 1 0 0 0 1\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "dline -10 0 10 0\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 100 0 50 150 50 -50\n"
    "dpoint -97 0\n"
    "dpoint -93 0\n";

class PlaneFunctionRoad : public viewtest::ViewTest {
protected:
    void SetUp() override { begin(); }
    void begin() {
        start(kPlaneRoadModel, {});
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        const std::vector<int> v = views();
        ASSERT_EQ(v.size(), 2u);
        view1_ = v[0];
        hm::Model& m = *hm::slot(kModel);
        line_ = hm::next_element(m, 0, hm::kind::kDrawLine);
        points_.clear();
        for (int e = hm::next_element(m, 0, hm::kind::kDrawPoint); e; e = hm::next_element(m, e, hm::kind::kDrawPoint))
            points_.push_back(e);
        ASSERT_EQ(points_.size(), 2u);
        const int none = 0, section = 2;
        const double direction[3] = {0, 1, 0};
        ASSERT_EQ(a10cca(&kModel, &view1_, &none, &section, &line_, direction, &ier), 0);
        // View 1 in work, on its own plane.
        ASSERT_EQ(gicvie(&kModel, &view1_, &ier), 0);
        const int plane = hm::header(hm::record(m, line_)).owner;
        ASSERT_EQ(gicbpl(&kModel, &plane, &ier), 0);
    }
    int play(const std::string& script) {
        messages_.clear();
        int ier = 0;
        host::dialogue::play("VIEWGEN", script, "plane.dlg", &ier);
        return ier;
    }
    std::string gaps_script(const std::string& after = "") const {
        return "menu ACT PLAN\nchoose PGAPS_C0\npick GAPS_ELT " + std::to_string(line_) + "\npick GAPS_PT1 " +
               std::to_string(points_[0]) + "\npick GAPS_PT2 " + std::to_string(points_[1]) + "\n" + after +
               "leave\nquit\n";
    }
    std::vector<double> gaps() const {
        const hm::Model& m = *hm::slot(kModel);
        const int r = hm::find_parameter(m, "A10GAPS", line_);
        if (!r) return {};
        const auto b = hm::block(hm::record(m, r));
        std::vector<double> v(std::size_t(hm::get32(b[1], 4)));
        hm::read_parameter_values(b, 8, int(v.size()), v.data());
        return v;
    }
    static std::size_t elements(int type) {
        std::size_t n = 0;
        const hm::Model& m = *hm::slot(kModel);
        for (int e = hm::next_element(m, 0, type); e != 0; e = hm::next_element(m, e, type)) ++n;
        return n;
    }
    // The model's elements; the slot of a temporary element shown and erased again is not one.
    static std::string model() {
        std::istringstream in(hm::print(*hm::slot(kModel)));
        std::string out, line;
        while (std::getline(in, line))
            if (!line.ends_with(" erased")) out += line + "\n";
        return out;
    }
    struct Plane {
        double o[3], u[3], v[3];
    };
    Plane plane_of_view() const {
        int draft, ws, filter, plane = 0, axis, mirror, flag, ier = 0;
        double scale, angle, origin[2], window[4];
        Plane p{};
        EXPECT_EQ(girvie(&kModel, &view1_, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin,
                         window, &flag, &ier),
                  0);
        EXPECT_EQ(gcrbpl(&kModel, &plane, p.o, p.u, p.v, &ier), 0);
        return p;
    }
    // The lines of a that b does not hold, and of b that a does not, marked.
    static std::string difference(const std::string& a, const std::string& b) {
        const auto lines = [](const std::string& t) {
            std::vector<std::string> v;
            std::istringstream in(t);
            for (std::string l; std::getline(in, l);) v.push_back(l);
            return v;
        };
        const auto la = lines(a), lb = lines(b);
        std::string out;
        for (const auto& l : la)
            if (std::find(lb.begin(), lb.end(), l) == lb.end()) out += "+ " + l + "\n";
        for (const auto& l : lb)
            if (std::find(la.begin(), la.end(), l) == la.end()) out += "- " + l + "\n";
        return out;
    }
    bool reported(int number) const {
        for (const std::string& m : messages_)
            if (viewtest::shows(m, number)) return true;
        return false;
    }
    std::string all() const {
        std::string s;
        for (const auto& m : messages_) s += m + "\n";
        return s;
    }
    int view1_ = 0, line_ = 0;
    std::vector<int> points_;
};

// The two limits picked in view 2 are carried into the line's view, and the next element is
// awaited again; resetting the gaps empties them.
TEST_F(PlaneFunctionRoad, TheGapsOfAnElementArePickedLimitByLimitAndReset) {
    const std::string again = "pick GAPS_ELT " + std::to_string(line_) + "\npick GAPS_PT1 " +
                              std::to_string(points_[1]) + "\npick GAPS_PT1 " + std::to_string(points_[0]) +
                              "\npick GAPS_PT2 " + std::to_string(points_[1]) + "\n";
    ASSERT_EQ(play(gaps_script(again)), 0) << all();
    const std::vector<double> g = gaps();
    ASSERT_EQ(g.size(), 8u);
    const double want[8] = {3, 0, 7, 0, 3, 0, 7, 0};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(g[std::size_t(i)], want[i], 1e-9) << i;
    ASSERT_EQ(play("menu ACT PLAN\nchoose PGAPS_C0\nchoose GAPS_DEL\nleave\nquit\n"), 0) << all();
    EXPECT_TRUE(gaps().empty());
}

// A limit out of turn is not awaited; leaving at each prompt of the road records no gap and
// leaves the model as it was.
TEST_F(PlaneFunctionRoad, LeavingAtEachPromptOfTheGapsLeavesTheModelAsItWas) {
    const std::string element = "pick GAPS_ELT " + std::to_string(line_) + "\n";
    const std::string first = "pick GAPS_PT1 " + std::to_string(points_[0]) + "\n";
    const std::string second = "pick GAPS_PT2 " + std::to_string(points_[1]) + "\n";
    EXPECT_EQ(play("menu ACT PLAN\nchoose PGAPS_C0\n" + second), host::err::kScriptError);
    EXPECT_EQ(play("menu ACT PLAN\nchoose PGAPS_C0\n" + element + second), host::err::kScriptError);
    for (const std::string& answered : {std::string(), element, element + first}) {
        SCOPED_TRACE(answered);
        begin();
        const std::string before = model();
        ASSERT_EQ(play("menu ACT PLAN\nchoose PGAPS_C0\n" + answered + "leave\nquit\n"), 0) << all();
        EXPECT_EQ(model(), before);
    }
}

// Leaving "Modify" at its prompt leaves the view's plane as it was.
TEST_F(PlaneFunctionRoad, LeavingModifyLeavesTheModelAsItWas) {
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", true);
    const std::string before = model();
    const int r = play("menu ACT PLAN\nchoose PMODE_C0\nleave\nquit\n");
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", false);
    ASSERT_EQ(r, 0) << all();
    EXPECT_EQ(model(), before);
}

// The window picked in "Modify" gives the view's plane: through the origin along the window's
// right and up; the window's own plane goes with the dialogue.
TEST_F(PlaneFunctionRoad, TheWindowPickedInModifyGivesTheViewsPlane) {
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", true);
    const std::size_t planes = elements(hm::kind::kPlane);
    const int r = play("menu ACT PLAN\nchoose PMODE_C0\npick SELWIN 0 0 1\nleave\nquit\n");
    const std::size_t after = elements(hm::kind::kPlane);
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", false);
    ASSERT_EQ(r, 0) << all();
    // The view was not made by the module: the change is reported as one to update by hand.
    EXPECT_TRUE(reported(21006)) << all();
    const Plane p = plane_of_view();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p.o[i], 0.0, 1e-12) << i;
        EXPECT_NEAR(p.u[i], i == 0 ? 1.0 : 0.0, 1e-12) << i;
        EXPECT_NEAR(p.v[i], i == 1 ? 1.0 : 0.0, 1e-12) << i;
    }
    EXPECT_EQ(after, planes);
    // Without the declaration the window is not offered.
    EXPECT_EQ(play("menu ACT PLAN\nchoose PMODE_C0\npick SELWIN 0 0 1\nleave\nquit\n"), host::err::kScriptError);
}

// Each host call of the gaps and window roads failed in turn: either the road's whole change is
// made, or the model is as it was.
TEST_F(PlaneFunctionRoad, AFailureAtAnyHostCallLeavesNothingHalfDone) {
    const struct {
        const char* name;
        bool window;
    } roads[] = {{"gaps", false}, {"window", true}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        begin();
        const std::string script =
            road.window ? "menu ACT PLAN\nchoose PMODE_C0\npick SELWIN 0 0 1\nleave\nquit\n" : gaps_script();
        const std::string before = viewtest::lasting_model();
        host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", road.window);
        host::journal::record(true);
        ASSERT_EQ(play(script), 0) << all();
        const std::string whole = viewtest::lasting_model();
        // Each host call with the step it falls in.
        std::vector<std::pair<std::string, std::string>> calls;
        std::string step;
        for (const auto& c : host::journal::calls()) {
            if (c.routine == "STEP") step = c.key;
            else calls.emplace_back(c.routine, step);
        }
        host::journal::reset();
        ASSERT_NE(whole, before);
        std::map<std::string, int> seen;
        for (const auto& [routine, in_step] : calls) {
            const int nth = ++seen[routine];
            SCOPED_TRACE(routine + " #" + std::to_string(nth) + " in " + in_step);
            begin();
            host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", road.window);
            host::journal::fail(routine, 7001, nth);
            play(script);
            host::journal::reset();
            std::string now = viewtest::lasting_model();
            // The window's plane stays when the step that erases it meets the failure itself.
            if (in_step == "A1TDPL") {
                std::istringstream in(now);
                now.clear();
                for (std::string l; std::getline(in, l);)
                    if (!l.starts_with("4:1 plane colour=2 ")) now += l + "\n";
            }
            EXPECT_TRUE(now == before || now == whole) << difference(now, before) << "--\n" << difference(now, whole);
        }
        host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", false);
    }
}

// A plane picked after a window in "Modify" gives the view its own origin and axes: the window
// picked before it no longer stands for the plane.
TEST_F(PlaneFunctionRoad, APlanePickedAfterAWindowInModifyGivesTheViewsPlane) {
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", true);
    // Through (5, 6, 7), parallel to the xy plane: the principal axes.
    const double o[3] = {5, 6, 7}, u[3] = {0.6, 0.8, 0}, v[3] = {0.8, -0.6, 0};
    std::vector<hm::Word> w;
    for (int row = 0; row < 3; ++row)
        for (double x : {o[row], u[row], v[row]}) w.push_back(hm::real_word(x));
    int picked = 0;
    ASSERT_EQ(hm::add_element(*hm::slot(kModel), hm::kind::kPlane, 1, w, &picked), 0);
    const std::size_t planes = elements(hm::kind::kPlane);
    const int r = play("menu ACT PLAN\nchoose PMODE_C0\npick SELWIN 0 0 1\npick PLND_CMD " + std::to_string(picked) +
                       "\nleave\nquit\n");
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", false);
    ASSERT_EQ(r, 0) << all();
    const Plane p = plane_of_view();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p.o[i], o[i], 1e-12) << i;
        EXPECT_NEAR(p.u[i], i == 0 ? 1.0 : 0.0, 1e-12) << i;
        EXPECT_NEAR(p.v[i], i == 1 ? 1.0 : 0.0, 1e-12) << i;
    }
    // The window's plane went with the dialogue.
    EXPECT_EQ(elements(hm::kind::kPlane), planes);
}

}  // namespace
