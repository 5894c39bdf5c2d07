// Scaling and turning the view in work: a typed scale, the ratio of two distances, a window fitted
// into the frame, a typed turn, a turn that brings one line parallel to another, and the turn of
// the plane being defined.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "host/drafting/draft_elements.h"
#include "host/drafting/services.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using ScaleRotationStep = int (*)();
namespace hd = host::dialogue;

// View 1 on plane 1 at the origin; view 2 on plane 2, its origin at (200, 0).
const char* kModelScaleRotation =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 200 0 150 250 50 -50\n";

// One view's definition as GIRVIE reports it, held by value so a test can take it before a step
// and compare it afterwards. The frame runs left, right, top, bottom: {0, 100, 50, 0} is 100 wide
// and 50 high, with its centre at (50, 25).
struct ScaleRotationDefinition {
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    int mirror = 0, flag = 0, plane = 0;
};

// Steps take no arguments. A test puts its input into the dialogue fields, calls the step by name,
// then reads the view definition back and looks through messages_. The steps here return 0 even
// when they refuse, so the messages and the definition carry the verdict, not the return value.
class ScaleRotation : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kModelScaleRotation, {"VAR_VIEW", "VAR_DRXE", "ZOOM_PT1", "ZOOM_PT2", "SCFR_PT1", "SCFR_PT2", "ROT_LND1",
                                    "ROT_LND2", "PTD_TEMP"});
        hd::fields().declare("ECH_VALU", 5, {hd::kReal});
        hd::fields().declare("ROT_VALU", 5, {hd::kReal});
        const std::vector<int> v = views();
        ASSERT_EQ(v.size(), 2u);
        view1_ = v[0];
        view2_ = v[1];
        // View 1 is the view in work for all the tests; view 2 serves only as the home of a line
        // picked on another plane.
        put("VAR_VIEW", view1_);
        // Each view's axis system along x, as the rotation message reads it: an element whose
        // data begins with (1, 0), as the model text cannot give one.
        host::model::Model& m = *host::model::slot(kModel);
        for (int view : v) {
            const double along[3] = {1.0, 0.0, 0.0};
            int axis = 0;
            ASSERT_EQ(host::model::make_point(m, along, &axis), 0);
            host::model::set32(host::model::block(host::model::record(m, view))[0], 4, axis);
        }
    }
    // Reads the stored view back through the host, so a test checks what was written and not what
    // a step worked out. The checks are EXPECT because a fatal ASSERT cannot be used in a function
    // that returns a value.
    static ScaleRotationDefinition definition(int view) {
        ScaleRotationDefinition d;
        int draft, ws, filter, axis, ier = 0;
        EXPECT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &d.plane, &axis, &d.scale, &d.mirror, &d.angle, d.origin,
                         d.frame, &d.flag, &ier),
                  0);
        return d;
    }
    // Puts the view into a known state, with mirror and flag at 0. A failed ASSERT here leaves
    // only this helper; the calling test goes on.
    static void redefine(int view, double scale, double angle, double ox, double oy, std::array<double, 4> frame) {
        const double origin[2] = {ox, oy};
        int ier = 0, flag = 0, mirror = 0;
        ASSERT_EQ(gicdvi(&kModel, &view, &scale, &mirror, &angle, origin, frame.data(), &flag, &ier), 0);
    }
    static void framed(int view, int shown) {
        int ier = 0;
        const int detail = 0;
        ASSERT_EQ(gicdtl(&kModel, &view, &detail, &shown, &ier), 0);
    }
    // The coordinates are those of the view's own plane, before the view's scale, angle and origin
    // apply. The plane is made current first because the two-coordinate point call names no plane,
    // and it stays current afterwards.
    static int point_on(int view, double x, double y) {
        const ScaleRotationDefinition d = definition(view);
        int ier = 0, e = 0;
        EXPECT_EQ(gicbpl(&kModel, &d.plane, &ier), 0);
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    static int line_on(int view, double x1, double y1, double x2, double y2) {
        const ScaleRotationDefinition d = definition(view);
        int ier = 0, e = 0;
        EXPECT_EQ(gicbpl(&kModel, &d.plane, &ier), 0);
        const double a[2] = {x1, y1}, b[2] = {x2, y2};
        const int ends = 1;
        EXPECT_EQ(gcdln(&kModel, a, &ends, b, &ends, &e, &ier), 0);
        return e;
    }
    // A pick of an element, with an indicated position when `indicated`.
    static void pick(const char* key, int elem, bool indicated = false, double x = 0, double y = 0) {
        hd::Field* f = hd::fields().by_key(key);
        f->element = elem;
        // This mark tells a pick with a position from one without. The coordinates are written in
        // both cases, so (0, 0) alone would not show that the position is absent.
        f->second = indicated ? 1 : 0;
        f->point[0] = x;
        f->point[1] = y;
        // The element is held twice, in the field's element and as its single integer value.
        // Assigning one value also drops whatever an earlier case left behind.
        f->values.assign(1, hd::Value{hd::kInteger, elem, 0, ""});
    }
    static void typed(const char* key, double value) {
        hd::fields().by_key(key)->values.assign(1, hd::Value{hd::kReal, 0, value, ""});
    }
    static ScaleRotationStep step(const char* name) {
        const auto f = viewtest::step_address<ScaleRotationStep>(name);
        EXPECT_TRUE(f) << name;
        return f;
    }
    // Matches part of a message. The trailing space in texts such as "Message 21158 " keeps a
    // longer number from matching, and the blanks after a colon make the check cover the width of
    // the number as well as its digits.
    bool shown(const std::string& what) const {
        return std::any_of(messages_.begin(), messages_.end(),
                           [&](const std::string& m) { return m.find(what) != std::string::npos; });
    }
    std::string all() const {
        std::string s;
        for (const auto& m : messages_) s += m + "\n";
        return s;
    }
    // Compares exactly, without a tolerance: a view that was left alone must give back the very
    // same numbers. Mirror, flag and plane are not compared.
    static void expect_same(const ScaleRotationDefinition& a, const ScaleRotationDefinition& b) {
        EXPECT_EQ(a.scale, b.scale);
        EXPECT_EQ(a.angle, b.angle);
        EXPECT_EQ(a.origin[0], b.origin[0]);
        EXPECT_EQ(a.origin[1], b.origin[1]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(a.frame[i], b.frame[i]);
    }
    int view1_ = 0, view2_ = 0;
};

TEST_F(ScaleRotation, TypedScaleIsWrittenAndShownInTheDrawingsFormat) {
    const struct {
        double value;
        // The text after the colon is twelve characters wide in each case: 0.5 is shown with a
        // fixed point, while 20000 and 0.0005 go over to an exponent.
        const char* text;
    } cases[] = {{0.5, ":     0.50000"}, {20000.0, ":  0.2000E+05"}, {0.0005, ":  0.5000E-03"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Messages pile up over the cases, so without this an earlier case's text could satisfy a
        // later check.
        messages_.clear();
        typed("ECH_VALU", c.value);
        EXPECT_EQ(step("A1TMZ1")(), 0);
        EXPECT_EQ(definition(view1_).scale, c.value);
        EXPECT_TRUE(shown("Message 21158 ")) << all();
        EXPECT_TRUE(shown(c.text)) << all();
    }
}

// A scale of zero is turned down when the view is to be rewritten. The step still returns 0, shows
// 9708, and must not go on to announce a new scale.
TEST_F(ScaleRotation, ATypedScaleTheHostRefusesLeavesTheView) {
    const ScaleRotationDefinition before = definition(view1_);
    typed("ECH_VALU", 0.0);
    EXPECT_EQ(step("A1TMZ1")(), 0);
    expect_same(definition(view1_), before);
    EXPECT_TRUE(shown("9708")) << all();
    EXPECT_FALSE(shown("Message 21158 "));
}

TEST_F(ScaleRotation, ZoomMultipliesTheScaleByTheRatioOfTheDistances) {
    // The distances are taken from the axis origin in the view's own coordinates: (6, 8) is 10
    // away and (15, 20) is 25, so the scale becomes 2 * 25 / 10 = 5. The angle of 30 and the
    // shifted origin would spoil the result if they entered the distances.
    redefine(view1_, 2, 30, 5, 7, {-50, 50, 50, -50});
    pick("ZOOM_PT1", point_on(view1_, 6, 8));
    pick("ZOOM_PT2", point_on(view1_, 15, 20));
    EXPECT_EQ(step("A1TMZ0")(), 0);
    const ScaleRotationDefinition d = definition(view1_);
    EXPECT_NEAR(d.scale, 5.0, 1e-12);
    EXPECT_EQ(d.angle, 30.0);
    EXPECT_EQ(d.origin[0], 5.0);
    EXPECT_TRUE(shown("Message 21158 ")) << all();
}

TEST_F(ScaleRotation, ZoomFromAPointOnTheAxisOriginKeepsTheScale) {
    redefine(view1_, 2, 0, 0, 0, {-50, 50, 50, -50});
    // The first distance is the divisor. Here it is 0, so there is no ratio, and the scale must
    // stay 2 with an error shown.
    pick("ZOOM_PT1", point_on(view1_, 0, 0));
    pick("ZOOM_PT2", point_on(view1_, 15, 20));
    EXPECT_EQ(step("A1TMZ0")(), 0);
    EXPECT_EQ(definition(view1_).scale, 2.0);
    EXPECT_TRUE(shown("9708")) << all();
}

TEST_F(ScaleRotation, AWindowIsFittedIntoTheFrame) {
    const struct {
        const char* name;
        double scale, angle, ox, oy;
        double c1[2], c2[2];
        double new_scale;
    } cases[] = {
        {"unturned", 1, 0, 0, 0, {10, 10}, {30, 20}, 5},
        // Two corners on one vertical line: only the height decides.
        {"vertical", 1, 0, 0, 0, {10, 10}, {10, 35}, 2},
        {"turned", 2, 90, 20, -10, {0, 0}, {5, 10}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        redefine(view1_, c.scale, c.angle, c.ox, c.oy, {0, 100, 50, 0});
        // The fit needs a shown frame; with it off the step refuses with 21110.
        framed(view1_, 1);
        pick("SCFR_PT1", point_on(view1_, c.c1[0], c.c1[1]));
        pick("SCFR_PT2", point_on(view1_, c.c2[0], c.c2[1]));
        EXPECT_EQ(step("A1TMSF")(), 0);
        EXPECT_TRUE(messages_.empty()) << all();
        const ScaleRotationDefinition d = definition(view1_);
        EXPECT_NEAR(d.scale, c.new_scale, 1e-12);
        EXPECT_EQ(d.angle, c.angle);
        EXPECT_EQ(std::vector<double>(d.frame, d.frame + 4), (std::vector<double>{0, 100, 50, 0}));
        // The window's centre, a point of the view, now lies on the frame's centre.
        const double mx = 0.5 * (c.c1[0] + c.c2[0]), my = 0.5 * (c.c1[1] + c.c2[1]);
        const double a = d.angle * M_PI / 180.0;
        // A point of the view reaches the draft by turning it, multiplying by the scale and adding
        // the origin, in that order. This works for all three cases without knowing how the step
        // finds the origin.
        EXPECT_NEAR(d.scale * (mx * std::cos(a) - my * std::sin(a)) + d.origin[0], 50.0, 1e-9);
        EXPECT_NEAR(d.scale * (mx * std::sin(a) + my * std::cos(a)) + d.origin[1], 25.0, 1e-9);
    }
    // The Part's own figures for the unturned case.
    redefine(view1_, 1, 0, 0, 0, {0, 100, 50, 0});
    pick("SCFR_PT1", point_on(view1_, 10, 10));
    pick("SCFR_PT2", point_on(view1_, 30, 20));
    EXPECT_EQ(step("A1TMSF")(), 0);
    // The window's centre is (20, 15) and the new scale 5, so the origin must be 50 - 5 * 20 = -50
    // in x and 25 - 5 * 15 = -50 in y.
    EXPECT_NEAR(definition(view1_).origin[0], -50.0, 1e-12);
    EXPECT_NEAR(definition(view1_).origin[1], -50.0, 1e-12);
}

TEST_F(ScaleRotation, AWindowThatCannotBeFittedLeavesTheView) {
    const struct {
        const char* name;
        int shown;
        double scale;
        double c1[2], c2[2];
        int error;
    } cases[] = {
        {"no frame", 0, 1, {10, 10}, {30, 20}, 21110},
        {"window far too large", 1, 1.0e4, {-10, -10}, {10, 10}, 21111},
        {"window far too small", 1, 1, {10, 10}, {10.01, 10.01}, 21112},
        {"a single point", 1, 1, {10, 10}, {10, 10}, 21112},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        redefine(view1_, c.scale, 0, 0, 0, {0, 100, 50, 0});
        framed(view1_, c.shown);
        const ScaleRotationDefinition before = definition(view1_);
        pick("SCFR_PT1", point_on(view1_, c.c1[0], c.c1[1]));
        pick("SCFR_PT2", point_on(view1_, c.c2[0], c.c2[1]));
        EXPECT_EQ(step("A1TMSF")(), 0);
        expect_same(definition(view1_), before);
        EXPECT_TRUE(std::any_of(messages_.begin(), messages_.end(), [&](const std::string& m) { return viewtest::shows(m, c.error); })) << all();
    }
}

TEST_F(ScaleRotation, AFailingHostCallLeavesTheScaleAsItWas) {
    // The input for all three steps is set once. The reset below restores only the view, its frame
    // and the messages.
    pick("SCFR_PT1", point_on(view1_, 10, 10));
    pick("SCFR_PT2", point_on(view1_, 30, 20));
    pick("ZOOM_PT1", point_on(view1_, 6, 8));
    pick("ZOOM_PT2", point_on(view1_, 15, 20));
    typed("ECH_VALU", 3.0);
    for (const char* name : {"A1TMSF", "A1TMZ0", "A1TMZ1"}) {
        SCOPED_TRACE(name);
        const auto reset = [&] {
            redefine(view1_, 1, 0, 0, 0, {0, 100, 50, 0});
            framed(view1_, 1);
            messages_.clear();
        };
        // A run without failures comes first, to learn the finished state. The steps give scales
        // of 5, 2.5 and 3, all different from the starting 1, so the scale alone tells later
        // whether the rewrite took place.
        reset();
        const ScaleRotationDefinition before = definition(view1_);
        ASSERT_EQ(step(name)(), 0);
        const ScaleRotationDefinition after = definition(view1_);
        viewtest::sweep(
            {"GMIKEY", "GMISEL", "GIRMAT", "GIRVIE", "GIRTOL", "GIRDTL", "GIRCDA", "GICDVI"}, reset,
            [&](int*) { return step(name)(); },
            [&](int r, int, const char* routine) {
                EXPECT_EQ(r, 0);
                // Only the read after the rewrite comes too late to keep the view as it was.
                const ScaleRotationDefinition now = definition(view1_);
                // GIRVIE is called both before and after the rewrite, so its name alone does not
                // settle which state to expect. If the new scale is already there, the whole
                // definition must be the new one; a half-written view fails either way.
                if (now.scale == after.scale && std::string(routine) == "GIRVIE") expect_same(now, after);
                else expect_same(now, before);
                EXPECT_TRUE(shown("9708")) << routine << "\n" << all();
            });
    }
}

TEST_F(ScaleRotation, ATypedTurnIsAddedWithoutFolding) {
    const struct {
        double angle, turn, result;
        // The sum is kept as it stands: 350 + 20 gives 370, not 10. The last case leaves 0.000005,
        // which must be stored as an exact 0.
        const char* text;
    } cases[] = {{350, 20, 370, ":   370.0"}, {10, -10, 0, ":    0"}, {30, 0, 30, ":   30.00"},
                 {10, -9.999995, 0, ":    0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        messages_.clear();
        redefine(view1_, 1, c.angle, 0, 0, {-50, 50, 50, -50});
        typed("ROT_VALU", c.turn);
        // Clears the journal before recording, so the A10RJO count below belongs to this one step
        // and not to the setup.
        host::journal::reset();
        host::journal::record(true);
        EXPECT_EQ(step("A1TMR1")(), 0);
        // The face records are refreshed only after a real turn.
        EXPECT_EQ(host::journal::count("A10RJO") > 0, c.turn != 0) << host::journal::count("A10RJO");
        host::journal::reset();
        EXPECT_NEAR(definition(view1_).angle, c.result, 1e-12);
        // The tolerance above would let a tiny remainder through; a turn back to zero must leave
        // exactly 0.
        if (c.result == 0) {
            EXPECT_EQ(definition(view1_).angle, 0.0);
        }
        EXPECT_TRUE(shown("Message 21161 ")) << all();
        EXPECT_TRUE(shown(c.text)) << all();
    }
}

TEST_F(ScaleRotation, TheTurnOntoASecondLineMakesThemParallel) {
    const struct {
        const char* name;
        double p2y, turn;
    } cases[] = {{"point on +y", 7, 90}, {"point on -y", -7, -90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        redefine(view1_, 1, 10, 0, 0, {-50, 50, 50, -50});
        // Counted anew for each case, because the lines of the earlier case are still in the
        // model.
        const int before = elements_but_parameters();
        // Line 1 along +x, its indicated point on the +x side of where the lines meet at (5, 0).
        pick("ROT_LND1", line_on(view1_, -20, 0, 20, 0), true, 15, 3);
        // The turn takes two steps: this one handles the first line and leaves a temporary point
        // in PTD_TEMP, which A1TMR0 needs when the second line is picked.
        EXPECT_EQ(step("A1TMRI")(), 0);
        EXPECT_TRUE(messages_.empty()) << all();
        ASSERT_NE(hd::fields().by_key("PTD_TEMP")->element, 0);
        // The indicated points lie off their lines and are dropped onto them: (15, 3) to (15, 0)
        // and (6, 7) to (5, 7). Seen from the crossing (5, 0) these point along +x and +y, a turn
        // of +90, so the angle goes from 10 to 100. With -7 it goes to -80.
        pick("ROT_LND2", line_on(view1_, 5, -20, 5, 20), true, 6, c.p2y);
        const int lines = elements_but_parameters();
        EXPECT_EQ(step("A1TMR0")(), 0);
        EXPECT_NEAR(definition(view1_).angle, 10 + c.turn, 1e-9);
        EXPECT_TRUE(shown("Message 21161 ")) << all();
        // The temporary point, the feet and the crossing are gone; the two lines stay.
        EXPECT_EQ(elements_but_parameters(), lines - 1);
        EXPECT_EQ(lines - 1, before + 2);
    }
}

TEST_F(ScaleRotation, ASecondLineOnAnotherPlaneIsBroughtIntoTheView) {
    redefine(view1_, 1, 0, 0, 0, {-50, 50, 50, -50});
    // View 2 turned by 90 and placed at (200, 0): its line along its own x runs along the draft's
    // y; brought into view 1 it is a vertical line through x = 200, its point above the crossing
    // (200, 0) while line 1's lies to the left of it: a quarter turn back.
    redefine(view2_, 1, 90, 200, 0, {150, 250, 50, -50});
    pick("ROT_LND1", line_on(view1_, -20, 0, 20, 0), true, 15, 3);
    ASSERT_EQ(step("A1TMRI")(), 0);
    pick("ROT_LND2", line_on(view2_, -20, 0, 20, 0), true, 10, 1);
    const int lines = elements_but_parameters();
    EXPECT_EQ(step("A1TMR0")(), 0);
    EXPECT_NEAR(definition(view1_).angle, -90.0, 1e-9) << all();
    EXPECT_EQ(elements_but_parameters(), lines - 1);
    int ws, master, draft, vref, current = 0, layer, ier = 0;
    ASSERT_EQ(gircur(&kModel, &ws, &master, &draft, &vref, &current, &layer, &ier), 0);
    // The second line belongs to another view's plane, yet the view in work must be the current
    // one again when the step ends.
    EXPECT_EQ(current, view1_);
}

TEST_F(ScaleRotation, ALinePickedWithoutAPositionIsRefused) {
    redefine(view1_, 1, 10, 0, 0, {-50, 50, 50, -50});
    const int line = line_on(view1_, -20, 0, 20, 0);
    pick("ROT_LND1", line);
    EXPECT_EQ(step("A1TMRI")(), 0);
    EXPECT_TRUE(shown("Error 21159 ")) << all();
    // A refused first line must not leave a temporary point behind for the second step to pick up.
    EXPECT_EQ(hd::fields().by_key("PTD_TEMP")->element, 0);

    messages_.clear();
    pick("ROT_LND1", line, true, 15, 3);
    ASSERT_EQ(step("A1TMRI")(), 0);
    pick("ROT_LND2", line_on(view1_, 5, -20, 5, 20));
    EXPECT_EQ(step("A1TMR0")(), 0);
    EXPECT_EQ(definition(view1_).angle, 10.0);
    EXPECT_TRUE(shown("Error 21159 ")) << all();
}

TEST_F(ScaleRotation, ParallelLinesHaveNothingToTurnAbout) {
    redefine(view1_, 1, 10, 0, 0, {-50, 50, 50, -50});
    pick("ROT_LND1", line_on(view1_, -20, 0, 20, 0), true, 15, 0);
    ASSERT_EQ(step("A1TMRI")(), 0);
    pick("ROT_LND2", line_on(view1_, -20, 5, 20, 5), true, 3, 5);
    const int lines = elements_but_parameters();
    EXPECT_EQ(step("A1TMR0")(), 0);
    EXPECT_EQ(definition(view1_).angle, 10.0);
    EXPECT_TRUE(shown("Error 21160 ")) << all();
    // With no crossing the turn is given up, but the temporary point from the first step must
    // still be deleted.
    EXPECT_EQ(elements_but_parameters(), lines - 1);
}

TEST_F(ScaleRotation, AFailingHostCallDuringTheTurnLeavesTheViewAsItWas) {
    const int line1 = line_on(view1_, -20, 0, 20, 0), line2 = line_on(view1_, 5, -20, 5, 20);
    viewtest::sweep(
        {"GMIKEY", "GMISEL", "GIRSBW", "GDOPOL", "GIRMAT", "GIERAS", "GDOXLL", "GIRVIE", "GICDVI"},
        [&] {
            redefine(view1_, 1, 10, 0, 0, {-50, 50, 50, -50});
            pick("ROT_LND1", line1, true, 15, 3);
            // The first step is run again for each failure, since A1TMR0 uses up the temporary
            // point. The messages are cleared last, so that only those of the step under test
            // count.
            ASSERT_EQ(step("A1TMRI")(), 0);
            pick("ROT_LND2", line2, true, 6, 7);
            messages_.clear();
        },
        [&](int*) { return step("A1TMR0")(); },
        [&](int r, int, const char* routine) {
            EXPECT_EQ(r, 0);
            const double angle = definition(view1_).angle;
            // Past the rewrite the view stands turned, as the Part allows; before it, untouched.
            EXPECT_TRUE(angle == 10.0 || std::fabs(angle - 100.0) < 1e-9) << routine << " " << angle;
            EXPECT_TRUE(shown("9708")) << routine << "\n" << all();
        });
}

// The plane-definition areas of a plane through the origin with axes x and y, its origin point
// made, the turn angle and flip flag given.
class PlaneTurn : public ScaleRotation {
protected:
    // The areas are the host's, kept across tests: they go with the test that made them.
    void TearDown() override {
        // Removed before the base class takes the rest down. The result is not checked, because a
        // test may end before it has written both areas.
        for (const char* area : {"**VLKPL1", "**VLKPL2"}) {
            const host::Name8 a(area);
            int ier = 0;
            giadel(a.data(), &ier, a.size());
        }
        guerjo();
        ViewTest::TearDown();
    }
    void make_areas(double turn, int flip) {
        const double a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
        plane_ = viewtest::plane_element(a, b);
        const double o[3] = {0, 0, 0};
        int ier = 0;
        ASSERT_EQ(giwpt(&kModel, o, &origin_, &ier), 0);
        // The arrow words start at 0, meaning that no arrows have been drawn yet and the first
        // turn has none to delete.
        viewgen::PlaneWords w{};
        w.flip = flip;
        w.origin_point = origin_;
        w.plane = plane_;
        viewgen::PlaneVector pv{};
        pv.turn = turn;
        write("**VLKPL1", &w, int(sizeof w));
        write("**VLKPL2", &pv, int(sizeof pv));
    }
    static void write(const char* area, const void* bytes, int length) {
        const host::Name8 name(area);
        int ier = 0;
        const int offset = 0;
        // Tries to change an existing area first and writes a new one only if that fails, so
        // make_areas can be called for each case of a loop.
        if (giamod(name.data(), &length, &offset, bytes, &ier, name.size())) {
            guerjo();
            ASSERT_EQ(giawri(name.data(), &length, bytes, &ier, name.size()), 0);
        }
    }
    static void read(viewgen::PlaneWords* w, viewgen::PlaneVector* pv) {
        const host::Name8 a("**VLKPL1"), b("**VLKPL2");
        const int la = int(sizeof *w), lb = int(sizeof *pv), offset = 0;
        int ier = 0;
        ASSERT_EQ(giarea(a.data(), &la, &offset, w, &ier, a.size()), 0);
        ASSERT_EQ(giarea(b.data(), &lb, &offset, pv, &ier, b.size()), 0);
    }
    static std::array<double, 3> vector_of(int arrow) {
        const auto line = host::model::element_polyline(*host::model::slot(kModel), arrow);
        EXPECT_EQ(line.size(), 2u);
        // Stops a line with too few points from being indexed; the zero vector returned then fails
        // the caller's checks too.
        if (line.size() != 2) return {};
        return {line[1][0] - line[0][0], line[1][1] - line[0][1], line[1][2] - line[0][2]};
    }
    int plane_ = 0, origin_ = 0;
};

TEST_F(PlaneTurn, ThePlaneTurnsOneWayOrTheOtherAndShowsItsAxes) {
    const struct {
        const char* step;
        double turn, value;
        int flip;
        double result;
        const char* text;
    } cases[] = {{"A1TMR3", 170, 20, 0, 150, ":   150.0"},
                 {"A1TMR2", 170, 20, 0, -170, ":  -170.0"},
                 {"A1TMR3", 0, 30, 1, 30, ":  -30.00"},
                 {"A1TMR2", -170, -10, 0, 180, ":   180.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.turn << " " << c.value << " flip " << c.flip);
        messages_.clear();
        make_areas(c.turn, c.flip);
        typed("ROT_VALU", c.value);
        EXPECT_EQ(step(c.step)(), 0);
        viewgen::PlaneWords w{};
        viewgen::PlaneVector pv{};
        read(&w, &pv);
        EXPECT_NEAR(double(pv.turn), c.result, 1e-12);
        ASSERT_NE(int(w.first_arrow), 0);
        ASSERT_NE(int(w.second_arrow), 0);
        // The arrows are 20 long and the flip reverses only the first. At 150 without a flip, x is
        // about (-17.32, 10) and y about (-10, -17.32).
        const double t = c.result * M_PI / 180.0, sx = c.flip ? -1.0 : 1.0;
        const auto x = vector_of(w.first_arrow), y = vector_of(w.second_arrow);
        EXPECT_NEAR(x[0], sx * 20 * std::cos(t), 1e-9);
        EXPECT_NEAR(x[1], sx * 20 * std::sin(t), 1e-9);
        EXPECT_NEAR(y[0], -20 * std::sin(t), 1e-9);
        EXPECT_NEAR(y[1], 20 * std::cos(t), 1e-9);
        EXPECT_TRUE(shown("Message 21161 ")) << all();
        EXPECT_TRUE(shown(c.text)) << all();
    }
}

// A turn that fails once its old arrows are deleted must not leave the area naming them: the next
// turn would fail on deleting them again, and the plane could never be turned.
TEST_F(PlaneTurn, AFailedTurnLeavesTheAreaFreeOfTheArrowsItDeleted) {
    make_areas(0, 0);
    typed("ROT_VALU", 10);
    // Draws the first pair of arrows, so that the failing turns below have something to delete.
    ASSERT_EQ(step("A1TMR2")(), 0);
    for (const char* routine : {"GIDELT", "GCWTVE", "GIITNP"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        // GIDELT fails at its second call, when the first arrow is already gone and the second is
        // not. The other two routines fail at their first call.
        host::journal::fail(routine, 9708, routine == std::string("GIDELT") ? 2 : 1);
        EXPECT_EQ(step("A1TMR2")(), 0);
        // Lifts the arranged failure, so the next turn runs undisturbed. It must succeed and name
        // two new arrows, which then serve as the old ones for the next routine in the loop.
        host::journal::reset();
        guerjo();
        messages_.clear();
        EXPECT_EQ(step("A1TMR2")(), 0);
        EXPECT_TRUE(shown("Message 21161 ")) << all();
        viewgen::PlaneWords w{};
        viewgen::PlaneVector pv{};
        read(&w, &pv);
        EXPECT_NE(int(w.first_arrow), 0);
        EXPECT_NE(int(w.second_arrow), 0);
    }
}

}  // namespace
