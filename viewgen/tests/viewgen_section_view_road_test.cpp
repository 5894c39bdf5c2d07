// A section view from a reference line through the monitor: "ACT VIEW", "New", the section kind,
// the element the cut goes through, the line that gives its directions and the position make a
// section view of the fixture's box, computed at once, that shows only what lies beyond the cut.
#include <fstream>
#include <sstream>

#include "host/drafting/internal.h"
#include "host/drafting/view_records.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;

std::string section_road_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string with_element(std::string script, const std::string& mark, int element) {
    const std::size_t at = script.find(mark);
    if (at != std::string::npos) script.replace(at, mark.size(), std::to_string(element));
    return script;
}

class SectionViewRoad : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(section_road_text(std::string(kScriptDir) + "/box_and_circle.vld"), {});
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        defining_ = views().at(0);
        // The cut through (5, 10) of the view along its line y = 10, drawn from left to right:
        // the arrow points across it, towards +y.
        const double at[2] = {5, 10}, from[2] = {0, 10}, to[2] = {10, 10};
        const int bounded = 1;
        ASSERT_EQ(gicvie(&kModel, &defining_, &ier), 0);
        ASSERT_EQ(gidpt(&kModel, at, &point_, &ier), 0);
        ASSERT_EQ(gcdln(&kModel, from, &bounded, to, &bounded, &line_, &ier), 0);
        const double where[2] = {100, 50};
        ASSERT_EQ(gidpt(&kModel, where, &position_, &ier), 0);
    }
    // Plays the script for the section kind, or for the section cut kind when kind names it.
    int play(int* ier, const std::string& kind = "VIEW_SEC", const std::string& also = "") {
        messages_.clear();
        std::string script = with_element(
            with_element(section_road_text(std::string(kScriptDir) + "/new_section_view.dlg"), "@POINT", point_),
            "@LINE", line_);
        script = with_element(script, "@POSITION", position_);
        for (std::size_t at = script.find("VIEW_SEC"); at != std::string::npos;
             at = script.find("VIEW_SEC", at + kind.size()))
            script.replace(at, 8, kind);
        const std::size_t date = script.find("DAT_NEC=20261228");
        if (!also.empty() && date != std::string::npos) script.insert(date + 16, " " + also);
        return host::dialogue::play("VIEWGEN", script, "new_section_view.dlg", ier);
    }
    bool reported(int number) const {
        for (const std::string& m : messages_)
            if (viewtest::shows(m, number)) return true;
        return false;
    }
    int defining_ = 0, point_ = 0, line_ = 0, position_ = 0;
};

// The section cut kind runs the same road and, as the caller's choice asks, hands the new view
// to the drawing extraction.
TEST_F(SectionViewRoad, TheCutKindMakesItsViewAndHandsItToTheExtraction) {
    int ier = 0;
    host::journal::record(true);
    ASSERT_EQ(play(&ier, "VIEW_COU", "C0M_LAEC=2"), 0) << host::error_message(ier);
    EXPECT_TRUE(reported(21023));
    const auto after = views();
    ASSERT_EQ(after.size(), 2u);
    int how[4] = {};
    ASSERT_EQ(a10rop(&kModel, &after[1], how, &ier), 0);
    EXPECT_EQ(how[1], 3011);
    int handed = 0;
    for (const auto& c : host::journal::calls()) handed += c.routine == "G6AVUE";
    EXPECT_EQ(handed, 1);
    host::journal::reset();
}

TEST_F(SectionViewRoad, TheScriptMakesAComputedSectionViewOfWhatLiesBeyondTheCut) {
    int ier = 0;
    ASSERT_EQ(play(&ier), 0) << host::error_message(ier);
    EXPECT_TRUE(reported(21023)) << ::testing::PrintToString(messages_);
    const auto after = views();
    ASSERT_EQ(after.size(), 2u);
    const int view = after[1];
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    ASSERT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame,
                     &flag, &ier), 0);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(origin[0], 100.0);
    EXPECT_EQ(origin[1], 50.0);
    // The plane y = 10 seen towards +y: U along X, V along Z.
    double o[3], u[3], v[3];
    ASSERT_EQ(gcrbpl(&kModel, &plane, o, u, v, &ier), 0);
    const double want_o[3] = {0, 10, 0}, want_u[3] = {1, 0, 0}, want_v[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(o[i], want_o[i], 1e-12) << i;
        EXPECT_NEAR(u[i], want_u[i], 1e-12) << i;
        EXPECT_NEAR(v[i], want_v[i], 1e-12) << i;
    }
    // The box's far face y = 20, 10 x 30 from the view's origin, and the crossings of its edges
    // along y; the circle, before the cut, is not drawn.
    std::vector<int> made;
    const auto& m = *host::model::slot(1);
    ASSERT_TRUE(host::drafting::drawing_of(m, view, &made));
    int lines = 0;
    for (int e : made) {
        if (host::model::is_kind(m, e, host::model::kind::kDrawLine, 0)) ++lines;
        for (const auto& p : viewtest::drawn(view, e)) {
            EXPECT_GE(p[0], 100.0 - 1e-9);
            EXPECT_LE(p[0], 110.0 + 1e-9);
            EXPECT_GE(p[2], 50.0 - 1e-9);
            EXPECT_LE(p[2], 80.0 + 1e-9);
        }
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(made.size(), 8u);
    int indicator = -1, date = 0;
    ASSERT_EQ(a10rvi(&kModel, &view, &indicator, &date, &ier), 0);
    EXPECT_EQ(indicator, 0);
    EXPECT_EQ(date, 20261228);
    // The section kind's name, cut options and information panels were built on the way.
    for (const char* name : {"PANEL21", "PANEL14", "PANEL16"})
        EXPECT_NE(host::dialogue::panels().find(name), nullptr) << name;
    // The defining view is current again.
    int cur[6] = {};
    gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier);
    EXPECT_EQ(cur[4], defining_);
}

}  // namespace
