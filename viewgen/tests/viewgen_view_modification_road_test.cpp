// The view in work scaled, turned, locked and dropped, and its frame filled with a window, each
// played as a script through the monitor from "ACT VIEW" or "ACT FRAM".
#include <fstream>
#include <sstream>

#include "host/drafting/internal.h"
#include "host/drafting/records.h"
#include "host/drafting/view_records.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;

// Reads the whole model script as one string for start(). A file that cannot be opened gives an
// empty string here.
std::string modification_model_text() {
    std::ifstream in(std::string(kScriptDir) + "/box_and_circle.vld");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The part of girvie's output that the tests compare, plus the plane, which point() needs to place
// its points.
struct ModificationRoadDefinition {
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    int plane = 0;
};

// Each test plays a script on the first view of the model and then reads the model back. Changes
// stay in the model between scripts of one test, so a later script starts from what the earlier
// one left.
class ModificationRoad : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(modification_model_text(), {});
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        view_ = views().at(0);
        // The view's axis system along x, as the rotation message reads it.
        host::model::Model& m = *host::model::slot(kModel);
        const double along[3] = {1.0, 0.0, 0.0};
        int axis = 0;
        ASSERT_EQ(host::model::make_point(m, along, &axis), 0);
        // Stores the number of the new point at offset 4 of the first block of the view's record.
        host::model::set32(host::model::block(host::model::record(m, view_))[0], 4, axis);
    }
    // Clears the messages first, so reported() and all() speak of the latest script only. Returns
    // the error code, 0 when the script ran through.
    int play(const std::string& script) {
        messages_.clear();
        int ier = 0;
        host::dialogue::play("VIEWGEN", script, "modification.dlg", &ier);
        return ier;
    }
    ModificationRoadDefinition definition() const {
        ModificationRoadDefinition d;
        int draft, ws, filter, axis, mirror, flag, ier = 0;
        EXPECT_EQ(girvie(&kModel, &view_, &draft, &ws, &filter, &d.plane, &axis, &d.scale, &mirror, &d.angle, d.origin,
                         d.frame, &flag, &ier),
                  0);
        return d;
    }
    // Makes a point from two coordinates and returns its element number, which the scripts then
    // pick. The view's plane is made current first, because gidpt is given no plane of its own.
    int point(double x, double y) const {
        const ModificationRoadDefinition d = definition();
        int ier = 0, e = 0;
        EXPECT_EQ(gicbpl(&kModel, &d.plane, &ier), 0);
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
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
    int view_ = 0;
};

TEST_F(ModificationRoad, ScaleTypedOrByTwoPoints) {
    ASSERT_EQ(play("menu ACT VIEW\nchoose VSCHE_C0\nset ECH_VALU 2.5\nleave\nquit\n"), 0) << all();
    EXPECT_EQ(definition().scale, 2.5);
    EXPECT_TRUE(reported(21158)) << all();
    // The points lie 5 and 10 from the origin, a ratio of 2. The view still has the scale 2.5 from
    // the first script, and 2.5 times 2 is the 5.0 expected below.
    const int p1 = point(3, 4), p2 = point(6, 8);
    ASSERT_EQ(play("menu ACT VIEW\nchoose VSCHE_C0\npick ZOOM_PT1 " + std::to_string(p1) + "\npick ZOOM_PT2 " +
                   std::to_string(p2) + "\nleave\nquit\n"),
              0)
        << all();
    EXPECT_NEAR(definition().scale, 5.0, 1e-12);
}

TEST_F(ModificationRoad, RotateByATypedAngle) {
    ASSERT_EQ(play("menu ACT VIEW\nchoose VROTA_C0\nset ROT_VALU 30\nleave\nquit\n"), 0) << all();
    EXPECT_EQ(definition().angle, 30.0);
    EXPECT_TRUE(reported(21161)) << all();
}

TEST_F(ModificationRoad, LockThenFree) {
    // Locking comes first so that freeing has a 2 to bring back to 0. The value read starts at -1,
    // which matches neither state.
    for (const auto& [choice, lock] : {std::pair{"HARD_SWI", 2}, std::pair{"FREE_SWI", 0}}) {
        SCOPED_TRACE(choice);
        ASSERT_EQ(play(std::string("menu ACT VIEW\nchoose VLINK_C0\nset SWI1_LOC ") + choice + "\nleave\nquit\n"), 0)
            << all();
        int got = -1, ier = 0;
        ASSERT_EQ(a10rlk(&kModel, &view_, &got, &ier), 0);
        EXPECT_EQ(got, lock);
        EXPECT_TRUE(reported(21020)) << all();
    }
}

TEST_F(ModificationRoad, DropKeepsTheDrawing) {
    int ier = 0, status = 0;
    const int indicator = 1, date = 1, two = 2;
    // The view is given an indicator and date and then computed, so that it has a drawing to lose.
    ASSERT_EQ(a10mvi(&kModel, &view_, &indicator, &date, &ier), 0);
    ASSERT_EQ(a10com(&kModel, &two, &status, &ier), 0);
    std::vector<int> drawn;
    ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(kModel), view_, &drawn));
    // An empty list here would let the checks after the drop pass without showing anything.
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(play("menu ACT VIEW\nchoose VISOL_C0\nevent CONTISOL\nleave\nquit\n"), 0) << all();
    EXPECT_TRUE(reported(21004)) << all();
    std::vector<int> after;
    ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(kModel), view_, &after));
    EXPECT_TRUE(after.empty());
    // The view no longer lists these elements, yet each must still have its record in the model.
    for (int e : drawn) EXPECT_NE(host::model::record(*host::model::slot(kModel), e), nullptr) << e;
}

TEST_F(ModificationRoad, ScaleFrameFillsTheFrameWithTheWindow) {
    int ier = 0;
    const int detail = 0, shown = 1;
    ASSERT_EQ(gicdtl(&kModel, &view_, &detail, &shown, &ier), 0);
    const int c1 = point(0, 0), c2 = point(10, 20);
    ASSERT_EQ(play("menu ACT FRAM\nchoose FSCFR_C0\npick SCFR_PT1 " + std::to_string(c1) + "\npick SCFR_PT2 " +
                   std::to_string(c2) + "\nleave\nquit\n"),
              0)
        << all();
    // Frame 100 by 100 about the origin; the window 10 by 20: the height decides.
    const ModificationRoadDefinition d = definition();
    // The width would allow 100 / 10 = 10 and the height 100 / 20 = 5; the smaller is taken, so
    // the whole window fits.
    EXPECT_NEAR(d.scale, 5.0, 1e-12);
    // The window's centre (5, 10) becomes (25, 50) at scale 5. An origin of (-25, -50) brings it
    // to (0, 0), the middle of the frame.
    EXPECT_NEAR(d.origin[0], -25.0, 1e-12);
    EXPECT_NEAR(d.origin[1], -50.0, 1e-12);
}

TEST_F(ModificationRoad, ShowAndHideTheFrame) {
    int ier = 0;
    const int detail = 0, shown = 1;
    ASSERT_EQ(gicdtl(&kModel, &view_, &detail, &shown, &ier), 0);
    // Reads the state from the model at each call; the third word returned by girdtl is the one
    // that tells shown (1) from hidden (2).
    const auto display = [&] {
        int words[3] = {};
        EXPECT_EQ(girdtl(&kModel, &view_, words, &ier), 0);
        return words[2];
    };
    // The frame starts shown through gicdtl, so the first pass hides it, the second shows it
    // again, and the third hides a frame that a script has shown.
    for (const auto& [choice, state] : {std::pair{"FNVIS_C0", 2}, std::pair{"FVISU_C0", 1}, std::pair{"FNVIS_C0", 2}}) {
        SCOPED_TRACE(choice);
        ASSERT_EQ(play(std::string("menu ACT FRAM\nchoose ") + choice + "\nleave\nquit\n"), 0) << all();
        EXPECT_EQ(display(), state);
    }
    EXPECT_TRUE(messages_.empty()) << all();
}

}  // namespace
