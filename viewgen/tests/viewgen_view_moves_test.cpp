// Moving a view: by a displacement or the position of a point, the callouts drawn on its plane
// rebuilt; the move steps by a typed displacement, onto a second element at right angles to a
// line, along the line of alignment with the defining view and along a temporary line.
#include <cmath>
#include <cstring>

#include "host/dialogue/program.h"
#include "host/drafting/view_operations.h"
#include "host/drafting/view_records.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Smv2 = int (*)(const int*, const int*, const double*, const double*, int*);
using Step0 = int (*)();
using Step1 = int (*)(const int*);
using Step2 = int (*)(const int*, const int*);
namespace hd = host::dialogue;

// Plane 1 with view 1 at the origin; plane 2 with view 2, its origin at (100, 0).
const char* kModelTextViewMoves =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 100 0 50 150 50 -50\n";
// Not constants in spite of the prefix: SetUp() fills them again for each test from the model it
// has just started. They are plain ints so that their addresses can be passed to the host calls.
int kView1 = 0, kPlane1 = 0, kView2 = 0, kPlane2 = 0;

// What girvie tells of a view, apart from its draft and plane. The frame is on the draft: values 0
// and 1 shift with x, values 2 and 3 with y.
struct Definition {
    double scale, angle, origin[2], frame[4];
    int mirror, flag;
};

// Fixture for the mover A1SMV2 and for the move steps built around it. Tests place the view with
// redefine(), make geometry with on_plane(), put it in a dialogue field with select(), run the
// routine and compare definition() with the expected place.
class ViewMoves : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kModelTextViewMoves, {"VAR_VIEW", "VUE_CREE", "DROITEMP", "C0M_LAEC", "ALL_POSI", "MOVE_VU1", "MOVE_VU2", "PTD_INDI"});
        // This field holds two reals, dx and dy, so it is declared apart from the fields in the
        // list given to start().
        hd::fields().declare("POSI_DXY", 5, {hd::kReal, hd::kReal});
        host::drafting::reset_special_planes();
        const std::vector<int> v = views();
        ASSERT_EQ(v.size(), 2u);
        kView1 = v[0];
        kView2 = v[1];
        kPlane1 = plane_of(kView1);
        kPlane2 = plane_of(kView2);
        // VAR_VIEW names the view to be moved. Tests that move view 2 through it put their own
        // value here afterwards.
        put("VAR_VIEW", kView1);
        smv2_ = viewtest::routine<Smv2>("A1SMV2");
        ASSERT_NE(smv2_, nullptr);
    }
    void TearDown() override {
        host::drafting::reset_special_planes();
        ViewTest::TearDown();
    }
    // Unlike definition(), this does not check the call: bplane starts at 0, so a read that fails
    // without writing it gives 0.
    static int plane_of(int view) {
        Definition d{};
        int draft, ws, filter, bplane = 0, set, ier = 0;
        girvie(&kModel, &view, &draft, &ws, &filter, &bplane, &set, &d.scale, &d.mirror, &d.angle, d.origin, d.frame,
               &d.flag, &ier);
        return bplane;
    }
    static Definition definition(int view) {
        Definition d{};
        int draft, ws, filter, bplane, set, ier = 0;
        EXPECT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &bplane, &set, &d.scale, &d.mirror, &d.angle, d.origin,
                         d.frame, &d.flag, &ier),
                  0);
        return d;
    }
    // Writes the whole definition at once, so a caller states every value it relies on. A failing
    // ASSERT leaves this helper only; the test that called it goes on.
    static void redefine(int view, double scale, double angle, int mirror, double ox, double oy,
                         std::array<double, 4> frame) {
        const double origin[2] = {ox, oy};
        int ier = 0, flag = 0;
        ASSERT_EQ(gicdvi(&kModel, &view, &scale, &mirror, &angle, origin, frame.data(), &flag, &ier), 0);
    }
    // A drafting element made on a plane.
    static int on_plane(int plane, std::initializer_list<double> xy) {
        // Two values make a point, four a line from the first pair to the second, in the plane's
        // own coordinates. The plane stays current afterwards, which matters to a step that reads
        // the current plane.
        int ier = 0, e = 0;
        EXPECT_EQ(gicbpl(&kModel, &plane, &ier), 0);
        const std::vector<double> v(xy);
        const int ends = 1;
        if (v.size() == 2) EXPECT_EQ(gidpt(&kModel, v.data(), &e, &ier), 0);
        else EXPECT_EQ(gcdln(&kModel, v.data(), &ends, v.data() + 2, &ends, &e, &ier), 0);
        return e;
    }
    // Fills a field as a pick would: the element, the place indicated on it, its number as the
    // field's value, and the mark of the latest pick. The key must have been declared, since the
    // field is used unchecked.
    static void select(const char* key, int elem, double x = 0, double y = 0) {
        hd::Field* f = hd::fields().by_key(key);
        f->element = elem;
        f->point[0] = x;
        f->point[1] = y;
        f->values.assign(1, hd::Value{hd::kInteger, elem, 0, ""});
        hd::fields().latest_pick = f->id;
    }
    // F has to match the step's real arguments, because the address is found by name and the
    // compiler cannot check it: Step0 takes none, Step1 and Step2 take pointers to one or two
    // field identifiers.
    template <class F>
    F step(const char* name) {
        F f = viewtest::step_address<F>(name);
        if (!f) ADD_FAILURE() << name << " has no address";
        return f;
    }
    static void expect_origin(int view, double x, double y) {
        const Definition d = definition(view);
        EXPECT_NEAR(d.origin[0], x, 1e-9);
        EXPECT_NEAR(d.origin[1], y, 1e-9);
    }
    // With mode 2 the mover takes dx and dy and the element is passed as 0; with mode 1 it takes a
    // point element and both displacements are passed as 0.
    Smv2 smv2_ = nullptr;
};

// With dx = 10 the origin goes from 100 to 110 and the frame's first pair from 0, 200 to 10, 210,
// while the y values stay. gicdvi takes the whole definition, so scale and angle must come through
// the move unchanged as well.
TEST_F(ViewMoves, MoveByADisplacementShiftsOriginAndFrame) {
    redefine(kView1, 1, 0, 0, 100, 50, {0, 200, 100, 0});
    const int mode = 2, none = 0;
    const double dx = 10, dy = 0;
    int ier = 0;
    ASSERT_EQ(smv2_(&mode, &none, &dx, &dy, &ier), 0);
    const Definition d = definition(kView1);
    EXPECT_EQ(std::vector<double>(d.origin, d.origin + 2), (std::vector<double>{110, 50}));
    EXPECT_EQ(std::vector<double>(d.frame, d.frame + 4), (std::vector<double>{10, 210, 100, 0}));
    EXPECT_EQ(d.scale, 1.0);
    EXPECT_EQ(d.angle, 0.0);
}

// The point is mirrored, turned by 90 degrees and scaled by 2 to give the displacement. (10, 0)
// turns to (0, 10) and becomes (0, 20). (0, 10) gives (-20, 0), but mirrored it is (0, -10) first
// and gives (20, 0). A point on the x axis is the same with or without the mirror.
TEST_F(ViewMoves, MoveByAPointFollowsTheViewsAngleScaleAndMirror) {
    const struct {
        double x, y;
        int mirror;
        double dx, dy;
    } cases[] = {{10, 0, 0, 0, 20}, {10, 0, 1, 0, 20}, {0, 10, 0, -20, 0}, {0, 10, 1, 20, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " mirror " << c.mirror);
        // Each case starts again from origin (0, 0); otherwise the displacement of the case before
        // would be added to the expected one.
        redefine(kView1, 2, 90, c.mirror, 0, 0, {-50, 50, 50, -50});
        const int point = on_plane(kPlane1, {c.x, c.y});
        const int mode = 1;
        const double zero = 0;
        int ier = 0;
        ASSERT_EQ(smv2_(&mode, &point, &zero, &zero, &ier), 0);
        const Definition d = definition(kView1);
        EXPECT_NEAR(d.origin[0], c.dx, 1e-12);
        EXPECT_NEAR(d.origin[1], c.dy, 1e-12);
        EXPECT_NEAR(d.frame[0], -50 + c.dx, 1e-12);
        EXPECT_NEAR(d.frame[2], 50 + c.dy, 1e-12);
    }
}

TEST_F(ViewMoves, CalloutsOnTheMovedPlaneAreRebuiltOthersLeftAlone) {
    // View 5's callout is drawn on plane 1, view 1's own callout elsewhere; a third view's callout
    // lies on plane 2 only.
    int ier = 0;
    const double dir[3] = {1, 0, 0};
    const int one = 1, none = 0;
    // The elements decide which callouts count as drawn on the moved plane: on1 lies on plane 1,
    // the other two on plane 2.
    const int on1 = on_plane(kPlane1, {1, 1}), on2 = on_plane(kPlane2, {2, 2}), other = on_plane(kPlane2, {3, 3});
    int third = 0;
    ASSERT_EQ(gidvie(&kModel, &kPlane2, &one, &third, &ier), 0);
    // View 2 gets the callout on plane 1, view 1 one on plane 2, and the third view one on plane
    // 2. Moving view 1 must therefore rebuild view 2's callout because of its plane and view 1's
    // because it is its own, and leave the third.
    for (auto [view, elem] : {std::pair{kView2, on1}, std::pair{kView1, on2}, std::pair{third, other}})
        ASSERT_EQ(a10cca(&kModel, &view, &none, &one, &elem, dir, &ier), 0) << view;
    // A callout record with recognisable contents for view 2, read back at the end to show that
    // rebuilding kept its point and its word.
    const double reals[4] = {1, 2, 3, 4};
    const int points[2] = {on1, 0}, word = 7;
    ASSERT_EQ(a10mcp(&kModel, &kView2, reals, points, &word, &ier), 0);

    const struct {
        bool bindable;
        std::vector<std::string> rebuilt;
    } cases[] = {{true, {std::to_string(kView1), std::to_string(kView2)}}, {false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bindable ? "bindable" : "not bindable");
        // Names that cannot be bound: the move must still succeed and shift the view, only without
        // rebuilding. The setting is not put back inside the loop, so the bindable case has to
        // come first.
        if (!c.bindable) host::drafting::set_callout_rebuilder("NOSUCHMD", "NOROUTIN");
        host::journal::reset();
        host::journal::record(true);
        const int mode = 2;
        const double dx = 5, dy = 0;
        // Read anew in each pass because the moves add up: the first goes from 0 to 5, the second
        // from 5 to 10.
        const double before = definition(kView1).origin[0];
        ASSERT_EQ(smv2_(&mode, &none, &dx, &dy, &ier), 0);
        host::journal::record(false);
        EXPECT_NEAR(definition(kView1).origin[0], before + 5, 1e-12);
        std::vector<std::string> rebuilt;
        for (const auto& call : host::journal::calls())
            if (call.routine == "A10MCP") rebuilt.push_back(call.key);
        // Sorting leaves the order of rebuilding out of the comparison; the keys are compared as
        // text.
        std::sort(rebuilt.begin(), rebuilt.end());
        EXPECT_EQ(rebuilt, c.rebuilt);
    }
    // The record still names its point, which was not erased.
    double r[4];
    int p[2], w = 0;
    ASSERT_EQ(a10rcp(&kModel, &kView2, r, p, &w, &ier), 0);
    EXPECT_EQ(p[0], on1);
    EXPECT_EQ(w, 7);
    int type = 0, form = 0;
    // Reading the element's type succeeds only while the element exists, which shows that the
    // point was not erased with the old callout.
    EXPECT_EQ(girtps(&kModel, &on1, &type, &form, &ier), 0);
}

TEST_F(ViewMoves, AFailureBeforeTheRewriteLeavesTheViewAsItWas) {
    const int point = on_plane(kPlane1, {10, 0});
    // GIRMAT is made to fail with 9708. It is needed to turn the point into a displacement, before
    // gicdvi rewrites the view, so the origin has to stay at (0, 0).
    host::journal::fail("GIRMAT", 9708);
    const int mode = 1;
    const double zero = 0;
    int ier = 0;
    EXPECT_EQ(smv2_(&mode, &point, &zero, &zero, &ier), 1);
    EXPECT_EQ(ier, 9708);
    expect_origin(kView1, 0, 0);
    guerjo();
}

// Whatever host call fails, the move is reported with its number; one that fails before the
// view is rewritten leaves it where it was.
TEST_F(ViewMoves, EveryFailureOfAMoveIsReportedAndOneBeforeTheRewriteMovesNothing) {
    const int point = on_plane(kPlane1, {10, 0});
    // In spite of its name, callout holds the number of GICDVI calls made during the move; the
    // check uses it to tell whether the view had been rewritten when the failure came.
    int callout = 0, ier = 0;
    const double dir[3] = {1, 0, 0};
    const int one = 1, none = 0;
    // A callout of view 2 on the moved plane makes the move go through the callout routines too;
    // without it, those names in the list would have nothing to act on.
    ASSERT_EQ(a10cca(&kModel, &kView2, &none, &one, &point, dir, &ier), 0);
    viewtest::sweep(
        {"GMIQID", "GMIKEY", "GICAXM", "GIRVIE", "GIRMAT", "GICDVI", "A1ZUTB", "BNDLOAD", "GISVI1", "A10RJO",
         "A10RCA", "GUSREA", "A10RCT", "A10RCP", "A10MCP"},
        [&] {
            // An earlier pass may have failed after the rewrite and left the view moved, so it is
            // put back before each one. Recording is turned on after this, as redefine() calls
            // gicdvi itself.
            redefine(kView1, 1, 0, 0, 0, 0, {-50, 50, 50, -50});
            messages_.clear();
            host::journal::record(true);
        },
        [&](int* e) {
            const int mode = 1;
            const double zero = 0;
            const int r = smv2_(&mode, &point, &zero, &zero, e);
            callout = host::journal::count("GICDVI");
            return r;
        },
        [&](int r, int e, const char* routine) {
            if (r == 0) return;  // the binder's answer or a callout's rebuild, which fail nothing
            EXPECT_EQ(e, 9708);
            bool reported = false;
            for (const auto& m : messages_) reported = reported || m.find("9708") != std::string::npos;
            EXPECT_TRUE(reported);
            // The view must be unmoved if GICDVI was not reached or was itself the call that
            // failed. After a later failure the rewrite has already happened, so the origin is not
            // checked.
            if (callout == 0 || std::string(routine) == "GICDVI") expect_origin(kView1, 0, 0);
        });
}

TEST_F(ViewMoves, TypedDisplacementStep) {
    hd::fields().by_key("POSI_DXY")->values = {hd::Value{hd::kReal, 0, 10, ""}, hd::Value{hd::kReal, 0, -5, ""}};
    ASSERT_EQ(step<Step0>("A1TMV9")(), 0);
    expect_origin(kView1, 10, -5);
    // Without values the step must not take the last real it read for the displacement.
    hd::fields().by_key("POSI_DXY")->values.clear();
    // The second run must leave (10, -5). Had the step used the reals of the first run again, the
    // view would stand at (20, -10).
    ASSERT_EQ(step<Step0>("A1TMV9")(), 0);
    expect_origin(kView1, 10, -5);
}

TEST_F(ViewMoves, LineOfTheViewMovedOntoASecondElement) {
    // The slope of a line at half a degree, about 0.0087: over the 100 units of the second case
    // the line rises by some 0.87.
    const double half_degree = std::tan(0.5 * 3.141592653589793 / 180.0);
    // The line of view 1 lies on y = 0, so a move at right angles to it changes y alone. The
    // parallel line at y = 30 gives 30 and the point at y = 12 gives 12. The slanting line has no
    // single distance: the indicated (50, 40) decides, giving 40 and warning 21033.
    const struct {
        const char* what;
        std::vector<double> second;  // a line (4 values) or a point (2) on plane 2
        double indicated[2];
        double moved;
        bool warned;
    } cases[] = {
        {"parallel line 30 apart", {100, 30, 110, 30}, {0, 0}, 30, false},
        {"line at half a degree", {100, 30, 200, 30 + 100 * half_degree}, {50, 40}, 40, true},
        {"a point", {5, 12}, {0, 0}, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        redefine(kView1, 1, 0, 0, 0, 0, {-50, 50, 50, -50});
        messages_.clear();
        select("MOVE_VU1", on_plane(kPlane1, {0, 0, 10, 0}));
        // Plane 2's view is at (100, 0): its coordinates are shifted back into it.
        std::vector<double> s = c.second;
        // Lines are written in draft coordinates and lose view 2's offset of 100 in x. The point
        // is left as it is, because its x has no part in a move along y.
        if (s.size() == 4) {
            s[0] -= 100;
            s[2] -= 100;
        }
        const int elem = s.size() == 4 ? on_plane(kPlane2, {s[0], s[1], s[2], s[3]}) : on_plane(kPlane2, {s[0], s[1]});
        select("MOVE_VU2", elem, c.indicated[0], c.indicated[1]);
        int ier = 0;
        // Making the second element left plane 2 current; plane 1, which holds the line to be
        // moved, is set again before the step runs.
        ASSERT_EQ(gicbpl(&kModel, &kPlane1, &ier), 0);
        ASSERT_EQ(step<Step0>("A1TMV7")(), 0);
        expect_origin(kView1, 0, c.moved);
        bool warned = false;
        for (const auto& m : messages_) warned = warned || m.find("21033") != std::string::npos;
        EXPECT_EQ(warned, c.warned);
        guerjo();
    }
}

// The alignment runs along x, so the view takes the x of the indicated point and keeps its own y:
// (60, 7) puts the origin at (60, 0). The points lie on plane 1, whose view is at (0, 0), and so
// read the same on the draft.
TEST_F(ViewMoves, CreatedViewSlidesAlongItsAlignment) {
    const struct {
        double x, y, ox;
    } cases[] = {{50, 0, 50}, {60, 7, 60}};
    for (const auto& c : cases) {
        redefine(kView2, 1, 0, 0, 100, 0, {50, 150, 50, -50});
        select("PTD_INDI", on_plane(kPlane1, {c.x, c.y}));
        put("VUE_CREE", kView2);
        const int indicated = id("PTD_INDI"), created = id("VUE_CREE");
        ASSERT_EQ(step<Step2>("A1TMVP")(&indicated, &created), 0);
        expect_origin(kView2, c.ox, 0);
        const Definition d = definition(kView2);
        // The frame began 50 to the left of the origin, at 50 for an origin of 100, and must keep
        // that distance after the slide.
        EXPECT_NEAR(d.frame[0], c.ox - 50, 1e-9);
    }
}

TEST_F(ViewMoves, ViewSlidesAlongATemporaryLine) {
    put("VAR_VIEW", kView2);
    put("DROITEMP", on_plane(kPlane1, {0, 20, 10, 20}));
    int ier = 0;
    ASSERT_EQ(gicvie(&kModel, &kView1, &ier), 0);
    select("PTD_INDI", on_plane(kPlane2, {3, 5}));
    const int indicated = id("PTD_INDI");
    ASSERT_EQ(step<Step1>("A1TMVA")(&indicated), 0);
    // The point (3, 5) of view 2 lies at (103, 5) on the draft. Dropped at right angles onto the
    // line y = 20, it gives the new origin (103, 20).
    expect_origin(kView2, 103, 20);
}

TEST_F(ViewMoves, ExtractionFrameworkUpdatesTheViewOnlyForChoiceTwo) {
    int ier = 0;
    ASSERT_EQ(gicvie(&kModel, &kView2, &ier), 0);
    // The journal key joins the two arguments expected of G6AVUE: the view in VAR_VIEW first, then
    // the current view.
    const std::string key = std::to_string(kView1) + "," + std::to_string(kView2);
    for (int choice : {1, 2}) {
        put("C0M_LAEC", choice);
        host::journal::reset();
        host::journal::record(true);
        const int arg = id("C0M_LAEC");
        ASSERT_EQ(step<Step1>("A1TMV8")(&arg), 0);
        host::journal::record(false);
        int calls = 0;
        for (const auto& c : host::journal::calls()) calls += c.routine == "G6AVUE" && c.key == key;
        EXPECT_EQ(calls, choice == 2 ? 1 : 0) << choice;
    }
}

// The displacement is the target on the draft minus the picked point (10, 5). For the point, (120,
// 0) gives (110, -5); for the line, (130, 0) gives (120, -5).
TEST_F(ViewMoves, APickedPointOfTheViewComesOntoATargetOfAnotherView) {
    const struct {
        const char* name;
        std::initializer_list<double> target;
        double dx, dy;
    } cases[] = {
        // A point of view 2 at (20, 0) lies at (120, 0) on the draft.
        {"point", {20, 0}, 110, -5},
        // The line x = 30 of view 2: its point c (a, b) is (30, 0), on the draft (130, 0).
        {"line", {30, -10, 30, 10}, 120, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        redefine(kView1, 1, 0, 0, 0, 0, {-50, 50, 50, -50});
        select("ALL_POSI", on_plane(kPlane1, {10, 5}));
        select("MOVE_VU2", on_plane(kPlane2, c.target));
        EXPECT_EQ(step<Step0>("A1TM10")(), 0);
        expect_origin(kView1, c.dx, c.dy);
        const Definition d = definition(kView1);
        EXPECT_NEAR(d.frame[0], -50 + c.dx, 1e-12);
        EXPECT_NEAR(d.frame[3], -50 + c.dy, 1e-12);
        EXPECT_TRUE(messages_.empty());
    }
}

// This step returns 0 even when a host call fails, so a failure shows only in the messages. The
// listed calls come no later than the rewrite, GICDVI included, hence the origin is (0, 0) in each
// case.
TEST_F(ViewMoves, AFailedMoveOntoATargetLeavesTheView) {
    redefine(kView1, 1, 0, 0, 0, 0, {-50, 50, 50, -50});
    select("ALL_POSI", on_plane(kPlane1, {10, 5}));
    select("MOVE_VU2", on_plane(kPlane2, {20, 0}));
    viewtest::sweep(
        {"GMIKEY", "GMISEL", "GISVI1", "GIRMAT", "GIRVIE", "GIRTPS", "GICVIE", "GICDVI"},
        [&] {
            redefine(kView1, 1, 0, 0, 0, 0, {-50, 50, 50, -50});
            messages_.clear();
        },
        [&](int*) { return step<Step0>("A1TM10")(); },
        [&](int r, int, const char* routine) {
            EXPECT_EQ(r, 0);
            expect_origin(kView1, 0, 0);
            EXPECT_FALSE(messages_.empty()) << routine;
        });
}

// A target on a plane that no view of the moved view's draft shows is placed by the plane's view
// in another draft.
TEST_F(ViewMoves, ATargetShownOnlyInAnotherDraftIsPlacedByThatView) {
    // A second start() replaces the model made by SetUp(), so the views and planes kept in the
    // file's variables do not apply here and are looked up again.
    start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n"
          "draft D2\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 100 0 50 150 50 -50\n",
          {"VAR_VIEW", "ALL_POSI", "MOVE_VU2"});
    std::vector<int> v;
    // Each view found is handed back as the place to go on from, until the end flag is set or 0
    // comes back. The selecting arguments stay 0, and the views of both drafts are found.
    for (int view = 0, end = 0, ier = 0, any = 0;;) {
        gisvi1(&kModel, &any, &any, &view, &view, &end, &ier);
        if (end || !view) break;
        v.push_back(view);
    }
    ASSERT_EQ(v.size(), 2u);
    put("VAR_VIEW", v[0]);
    select("ALL_POSI", on_plane(plane_of(v[0]), {10, 5}));
    select("MOVE_VU2", on_plane(plane_of(v[1]), {20, 0}));
    EXPECT_EQ(step<Step0>("A1TM10")(), 0);
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : messages_.front());
    // View 2 of the other draft has its origin at (100, 0), so the target (20, 0) is again placed
    // at (120, 0) and the move is 120 - 10 and 0 - 5.
    expect_origin(v[0], 110, -5);
}

}  // namespace
