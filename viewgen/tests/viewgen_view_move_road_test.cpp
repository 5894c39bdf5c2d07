// "Move" on the view function's actions panel, played as scripts from "ACT VIEW": by one position,
// or, when the drawing declares moves by two points, a point of the view onto a target of another.
#include "host/decl/decl.h"
#include "host/drafting/view_operations.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;

// Plane 1 with view 1 at the origin; plane 2 with view 2, its origin at (100, 0).
const char* kMoveRoadModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 100 0 50 150 50 -50\n";

// Fixture for scripts played in the dialogue module VIEWGEN. SetUp() finds the two views and makes
// view 1 current; a test makes its points with point_of(), runs a script with play() and reads the
// outcome back from the model with origin().
class MoveRoad : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kMoveRoadModel, {});
        // Declarations are cleared here and again in TearDown(), because the two-point test loads
        // one that would otherwise change what a single picked position does in another test.
        host::decl::reset();
        host::drafting::reset_special_planes();
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        const std::vector<int> v = views();
        ASSERT_EQ(v.size(), 2u);
        view1_ = v[0];
        view2_ = v[1];
        ASSERT_EQ(gicvie(&kModel, &view1_, &ier), 0);
    }
    void TearDown() override {
        host::decl::reset();
        ViewTest::TearDown();
    }
    // Returns the error number the script leaves in ier, not the result of the call. The messages
    // are emptied first, so all() shows those of the latest script alone.
    int play(const std::string& script) {
        messages_.clear();
        int ier = 0;
        host::dialogue::play("VIEWGEN", script, "move.dlg", &ier);
        return ier;
    }
    // Helpers that return a value check with EXPECT, since gtest's ASSERT macros work only in
    // functions returning void; after a failed read the caller still gets a result.
    std::vector<double> origin(int view) const {
        double scale, angle, o[2], frame[4];
        int draft, ws, filter, plane, axis, mirror, flag, ier = 0;
        EXPECT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, o, frame, &flag,
                         &ier),
                  0);
        return {o[0], o[1]};
    }
    // The coordinates belong to the view's own plane, not to the draft: (20, 0) given for view 2
    // lies at (120, 0) on the draft. girvie names the plane, which is set with gicbpl before the
    // point is made.
    int point_of(int view, double x, double y) const {
        double scale, angle, o[2], frame[4];
        int draft, ws, filter, plane, axis, mirror, flag, ier = 0, e = 0;
        EXPECT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, o, frame, &flag,
                         &ier),
                  0);
        EXPECT_EQ(gicbpl(&kModel, &plane, &ier), 0);
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    std::string all() const {
        std::string s;
        for (const auto& m : messages_) s += m + "\n";
        return s;
    }
    int view1_ = 0, view2_ = 0;
};

TEST_F(MoveRoad, OnePositionMovesTheViewWhenTwoPointsAreNotDeclared) {
    const int position = point_of(view1_, 30, 20);
    // View 1 stands unturned at (0, 0) with scale 1, so the picked (30, 20) reads the same on the
    // draft and becomes the new origin.
    ASSERT_EQ(play("menu ACT VIEW\nchoose VMOVE_C0\npick ALL_POSI " + std::to_string(position) + "\nleave\nquit\n"), 0)
        << all();
    const std::vector<double> o = origin(view1_);
    EXPECT_NEAR(o[0], 30, 1e-9) << all();
    EXPECT_NEAR(o[1], 20, 1e-9);
    EXPECT_EQ(origin(view2_), (std::vector<double>{100, 0}));
}

TEST_F(MoveRoad, TwoPointsBringAPointOfTheViewOntoATargetOfAnother) {
    // The declaration is what turns the same menu choice into a move by two points; it has to be
    // loaded before the script starts the action.
    ASSERT_TRUE(host::decl::load_text("[VLKDRAW]\nVLKDRAW.AUXVIEW2.MOVE.TWO_POINTS LOGICAL .TRUE.\n"));
    const int picked = point_of(view1_, 10, 5), target = point_of(view2_, 20, 0);
    // The first pick alone moves nothing.
    ASSERT_EQ(play("menu ACT VIEW\nchoose VMOVE_C0\npick ALL_POSI " + std::to_string(picked) + "\nleave\nquit\n"), 0)
        << all();
    EXPECT_EQ(origin(view1_), (std::vector<double>{0, 0}));
    ASSERT_EQ(play("menu ACT VIEW\nchoose VMOVE_C0\npick ALL_POSI " + std::to_string(picked) + "\npick MOVE_VU2 " +
                   std::to_string(target) + "\nleave\nquit\n"),
              0)
        << all();
    // The point of view 2 at (20, 0) lies at (120, 0) on the draft.
    const std::vector<double> o = origin(view1_);
    // The displacement is target minus picked point on the draft: 120 - 10 = 110 and 0 - 5 = -5,
    // added to an origin of (0, 0).
    EXPECT_NEAR(o[0], 110, 1e-9) << all();
    EXPECT_NEAR(o[1], -5, 1e-9);
}

}  // namespace

namespace {

// A view picked while an action is in work becomes current, and the branch that hands the action
// back to be started again on it runs to its end.
TEST_F(MoveRoad, AViewPickedInAnActionMakesItCurrentAndHandsTheActionBack) {
    const std::pair<const char*, const char*> choices[] = {
        {"VIEW", "VSCHE_C0"}, {"VIEW", "VROTA_C0"}, {"VIEW", "VMOVE_C0"}, {"VIEW", "VLINK_C0"},
        {"VIEW", "VCREA_C0"}, {"VIEW", "VDELE_C0"}, {"VIEW", "VISOL_C0"}, {"VIEW", "VDRES_C0"},
        {"VIEW", "VPROS_C0"}, {"VIEW", "VPARA_C0"}, {"VIEW", "VUPDA_C0"}, {"VIEW", "VAECP_C0"},
        {"PLAN", "PUPDA_C0"}, {"PLAN", "PSWAP_C0"}, {"PLAN", "PMODE_C0"}, {"PLAN", "PADDC_C0"},
        {"PLAN", "PMOVC_C0"}, {"TEXT", "TMODE_C0"}, {"TEXT", "TUPDA_C0"}, {"FRAM", "FMODE_C0"},
        {"FRAM", "FSCFR_C0"}, {"FRAM", "FUPDA_C0"}};
    for (const auto& [menu, choice] : choices) {
        SCOPED_TRACE(choice);
        int ier = 0;
        // The pass before leaves view 2 current, so view 1 is made current again; without this the
        // check on cur[4] would hold even if the pick did nothing.
        ASSERT_EQ(gicvie(&kModel, &view1_, &ier), 0);
        host::journal::record(true);
        ASSERT_EQ(play(std::string("menu ACT ") + menu + "\nchoose " + choice + "\npick VUES " +
                       std::to_string(view2_) + "\nevent VAR_SORT\nleave\nquit\n"),
                  0)
            << all();
        // The count is read before the journal is reset, so each choice is judged on the calls of
        // its own script.
        const int confirmed = host::journal::count("GIOK");
        host::journal::reset();
        int cur[7] = {};
        ASSERT_EQ(gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier), 0);
        EXPECT_EQ(cur[4], view2_) << all();
        EXPECT_EQ(confirmed, 1);
    }
}

}  // namespace
