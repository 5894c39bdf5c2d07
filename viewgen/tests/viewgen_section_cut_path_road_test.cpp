// The cut path of the section kinds played as scripts: elements picked one by one along the
// path, and the reference-line cut from a first element; leaving at each prompt leaves the model
// as it was, and a host failure at any call of the reference-line road leaves nothing half done.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/drafting/internal.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;
namespace hm = host::model;

std::string cut_path_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SectionCutPathRoad : public viewtest::ViewTest {
protected:
    void SetUp() override { begin(); }
    void begin() {
        start(cut_path_text(std::string(kScriptDir) + "/box_and_circle.vld"), {});
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        defining_ = views().at(0);
        ASSERT_EQ(gicvie(&kModel, &defining_, &ier), 0);
        for (const auto& p : {std::pair{2.0, 10.0}, std::pair{8.0, 10.0}, std::pair{5.0, 10.0}}) {
            const double at[2] = {p.first, p.second};
            int e = 0;
            ASSERT_EQ(gidpt(&kModel, at, &e, &ier), 0);
            points_.push_back(e);
        }
        const double from[2] = {0, 10}, to[2] = {10, 10}, where[2] = {100, 50};
        const int bounded = 1;
        ASSERT_EQ(gcdln(&kModel, from, &bounded, to, &bounded, &line_, &ier), 0);
        ASSERT_EQ(gidpt(&kModel, where, &position_, &ier), 0);
    }
    int play(const std::string& script) {
        messages_.clear();
        int ier = 0;
        host::dialogue::play("VIEWGEN", script, "cut_path.dlg", &ier);
        return ier;
    }
    static std::string kind(const char* k) {
        return std::string("menu ACT VIEW\nchoose VCREA_C0\nset VIEW_VLI ") + k + "0001\nchoose " + k + "\n";
    }
    std::string all() const {
        std::string s;
        for (const auto& m : messages_) s += m + "\n";
        return s;
    }
    int defining_ = 0, line_ = 0, position_ = 0;
    std::vector<int> points_;
};

// Two points picked one by one along the path: each is given its arrow, and with the second the
// path is shown with its two end arrows; all of it goes with the dialogue.
TEST_F(SectionCutPathRoad, ThePathPickedElementByElementIsShownAndGoesWithTheDialogue) {
    const std::string before = viewtest::lasting_model();
    host::journal::record(true);
    const std::string script = kind("VIEW_COU") + "add LIST_PTD " + std::to_string(points_[0]) + "\nadd LIST_PTD " +
                               std::to_string(points_[1]) + "\nleave\nquit\n";
    ASSERT_EQ(play(script), 0) << all();
    EXPECT_EQ(host::journal::count("GCDTVE"), 4);
    host::journal::reset();
    EXPECT_TRUE(messages_.empty()) << all();
    EXPECT_EQ(viewtest::lasting_model(), before);
}

// The reference-line road, left at each of its prompts, leaves the model as it was; a first
// element whose profile cannot be found opens none of the road's further prompts.
TEST_F(SectionCutPathRoad, LeavingTheReferenceLineRoadAtEachPromptLeavesTheModelAsItWas) {
    const std::string road = kind("VIEW_SEC");
    const std::vector<std::string> answers = {"pick PREM_SEL " + std::to_string(points_[2]) + "\n",
                                              "add LIST_ELT " + std::to_string(points_[1]) + "\n",
                                              "choose ARROW\n", "pick LND_REFR " + std::to_string(line_) + "\n",
                                              "answer SORTIE IND_NEC=1 DAT_NEC=20261228\n"};
    std::string answered;
    for (std::size_t n = 0; n <= answers.size(); ++n) {
        SCOPED_TRACE(answered);
        begin();
        const std::string before = viewtest::lasting_model();
        ASSERT_EQ(play(road + answered + "leave\nquit\n"), 0) << all();
        EXPECT_EQ(viewtest::lasting_model(), before);
        EXPECT_EQ(views().size(), 1u);
        if (n < answers.size()) answered += answers[n];
    }
}

// Each host call of the reference-line road (a first element, a second one, the arrow turned, the
// line, the exit and the position) failed in turn: either the section view is made, or the model
// is as it was.
TEST_F(SectionCutPathRoad, AFailureAtAnyHostCallOfTheReferenceLineRoadLeavesNothingHalfDone) {
    const std::string script = kind("VIEW_SEC") + "pick PREM_SEL " + std::to_string(points_[2]) +
                               "\nadd LIST_ELT " + std::to_string(points_[1]) + "\nchoose ARROW\npick LND_REFR " +
                               std::to_string(line_) +
                               "\nanswer SORTIE IND_NEC=1 DAT_NEC=20261228\npick ALL_POSI " +
                               std::to_string(position_) + "\nleave\nquit\n";
    const std::string before = viewtest::lasting_model();
    host::journal::record(true);
    ASSERT_EQ(play(script), 0) << all();
    ASSERT_EQ(views().size(), 2u) << all();
    // Only the message that names the new view.
    ASSERT_EQ(messages_.size(), 1u) << all();
    EXPECT_NE(messages_[0].find("Message 21023 "), std::string::npos) << all();
    const std::string whole = viewtest::lasting_model();
    // Each host call with the step it falls in.
    std::vector<std::pair<std::string, std::string>> calls;
    std::string step;
    for (const auto& c : host::journal::calls()) {
        if (c.routine == "STEP") step = c.key;
        else calls.emplace_back(c.routine, step);
    }
    host::journal::reset();
    std::map<std::string, int> seen;
    int refused = 0;
    for (const auto& [routine, in_step] : calls) {
        const int nth = ++seen[routine];
        SCOPED_TRACE(routine + " #" + std::to_string(nth) + " in " + in_step);
        begin();
        host::journal::fail(routine, 7001, nth);
        play(script);
        host::journal::reset();
        const auto after = views();
        ASSERT_GE(after.size(), 1u);
        ASSERT_LE(after.size(), 2u);
        if (after.size() == 1) {
            ++refused;
            EXPECT_EQ(viewtest::lasting_model(), before);
            continue;
        }
        std::vector<int> made;
        ASSERT_TRUE(host::drafting::drawing_of(*hm::slot(1), after[1], &made));
        EXPECT_FALSE(made.empty());
    }
    EXPECT_GT(refused, 0);
}

// A path of two points, picked alone or after an element the path refused (an unbounded line
// picked nowhere, taken back so that the user picks again), makes the same section cut view: the
// refused element counts as no level of the path.
TEST_F(SectionCutPathRoad, AnElementThePathRefusedCountsAsNoLevel) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "after a refused element" : "alone");
        begin();
        int ier = 0, unbounded = 0;
        const double from[2] = {0, 20}, to[2] = {10, 20};
        const int free_end = 0;
        ASSERT_EQ(gcdln(&kModel, from, &free_end, to, &free_end, &unbounded, &ier), 0);
        std::string script = kind("VIEW_COU");
        if (refused) script += "add LIST_LND " + std::to_string(unbounded) + "\n";
        script += "add LIST_PTD " + std::to_string(points_[0]) + "\nadd LIST_PTD " + std::to_string(points_[1]) +
                  "\nanswer SORTIE IND_NEC=1 DAT_NEC=20261228\npick ALL_POSI " + std::to_string(position_) +
                  "\nleave\nquit\n";
        ASSERT_EQ(play(script), 0) << all();
        EXPECT_EQ(views().size(), 2u) << all();
        ASSERT_EQ(messages_.size(), refused ? 2u : 1u) << all();
        if (refused) {
            EXPECT_NE(messages_.front().find("Error 21019 "), std::string::npos) << all();
        }
        EXPECT_NE(messages_.back().find("Message 21023 "), std::string::npos) << all();
    }
}

}  // namespace
