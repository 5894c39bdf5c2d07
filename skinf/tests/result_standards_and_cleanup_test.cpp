// Display standards read from the user values, given to created surfaces and curves, and the
// clean-up of a command's temporary elements.
#include "skinf_fixture.h"

using namespace skinf_test;
namespace st = skinf::area::stacks;
namespace sl = skinf::area::selection;

// A value of -1 marks a standard the user has not stored, which keeps it apart from a stored 0.
// The reading is done twice, first with nothing stored and then with three values, and the
// standards not stored must still be -1 after the second.
TEST_F(SkinfTest, DisplayStandardsComeFromTheFormToolUserValues) {
    int ier = -1;
    // None stored: every standard is -1.
    ASSERT_EQ(skgcst(&ier), 0);
    for (int w : {st::kCreCurve, st::kShoCurve, st::kColCurve, st::kLayCurve, st::kShoStand, st::kColStand,
                  st::kLayStand})
        EXPECT_EQ(stack(w), -1) << w;
    const int four = 4, colour = 12, layer = 200, zero = 0;
    // The two closing 8s are the lengths of the names, since FORMTOOL and COLSTAND have eight
    // letters each. The value itself is 4 bytes long.
    ASSERT_EQ(vexput("FORMTOOL", "COLSTAND", &four, &colour, &ier, 8, 8), 0);
    ASSERT_EQ(vexput("FORMTOOL", "LAYCURVE", &four, &layer, &ier, 8, 8), 0);
    ASSERT_EQ(vexput("FORMTOOL", "CRECURVE", &four, &zero, &ier, 8, 8), 0);
    ASSERT_EQ(skgcst(&ier), 0);
    EXPECT_EQ(stack(st::kColStand), 12);
    EXPECT_EQ(stack(st::kLayCurve), 200);
    EXPECT_EQ(stack(st::kCreCurve), 0);
    EXPECT_EQ(stack(st::kShoStand), -1);
    // A missing user value is a normal outcome and must leave no error pending.
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(SkinfTest, AFailedWriteOfAStandardEndsTheReadingAndIsTraced) {
    int ier = 0;
    // The third write (COLCURVE) fails: LAYCURVE and after are not written.
    host::journal::fail("GIAMOD", 594, 3);
    EXPECT_EQ(skgcst(&ier), 1);
    EXPECT_EQ(ier, 594);
    // The trace holds the code raised by 100000, so 594 appears as 100594, while the caller
    // receives the plain 594.
    EXPECT_EQ(host::error_trace().back().code, 100594);
    EXPECT_EQ(host::error_trace().back().text, "SKGCST;");
    // The show standard was written before the failure and keeps its -1. The colour and layer
    // words were never reached and still hold 0.
    EXPECT_EQ(stack(st::kShoCurve), -1);
    EXPECT_EQ(stack(st::kColCurve), 0);
    EXPECT_EQ(stack(st::kLayCurve), 0);
}

// An element is followed through its faces to the surfaces beneath them. Skin A lies on a surface
// and on a plane, and only the surface takes the standards; a curve has no faces, so nothing
// changes.
TEST_F(SkinfTest, SurfaceStandardsReachOnlyTheSurfacesOfTheFaces) {
    struct Case {
        int element, colour, layer, show;
        bool a_changed, b_changed;
        bool shown;
    };
    const Case cases[] = {
        {0, 40, 7, 1, true, false, true},     // skin A: face a1 on a surface, a2 on a plane
        {1, -1, -1, -1, false, false, false}, // face b1 alone; no standard, so hidden
        {2, 40, 7, 1, false, false, true},    // a curve: nothing
    };
    const int one = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const int element = c.element == 0 ? s_.skin_a : c.element == 1 ? s_.b1 : s_.curve;
        set(skinf::area::kStacks, st::kColStand, c.colour);
        set(skinf::area::kStacks, st::kLayStand, c.layer);
        set(skinf::area::kStacks, st::kShoStand, c.show);
        // Taken afresh in each case, because the first case has already recoloured surface A.
        const auto before_a = attributes(s_.surface_a), before_b = attributes(s_.surface_b),
                   before_plane = attributes(s_.plane);
        int ier = -1;
        EXPECT_EQ(skgssu(&one, &element, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(attributes(s_.plane).colour, before_plane.colour);
        EXPECT_EQ(attributes(s_.plane).state, before_plane.state);
        if (c.a_changed) {
            EXPECT_EQ(attributes(s_.surface_a).colour, c.colour);
            EXPECT_EQ(attributes(s_.surface_a).layer, c.layer);
            EXPECT_EQ(shown(s_.surface_a), c.shown);
        } else {
            EXPECT_EQ(attributes(s_.surface_a).colour, before_a.colour);
        }
        // With standards of -1 the colour and layer stay as they were, but the surface is still
        // hidden: only the show standard acts when it is not set.
        if (c.element == 1) {
            EXPECT_EQ(attributes(s_.surface_b).colour, before_b.colour);
            EXPECT_EQ(attributes(s_.surface_b).layer, before_b.layer);
            EXPECT_FALSE(shown(s_.surface_b));
        }
    }
}

TEST_F(SkinfTest, AFailedSurfaceStandardGivesTheHostCodeAndFreesItsLists) {
    set(skinf::area::kStacks, st::kColStand, 3);
    const int one = 1;
    // The routines fail one at a time, so each step of skgssu is shown to hand its code 61 back
    // unchanged. The reset at the end lifts the failure before the next routine is tried.
    for (const char* routine : {"GSFISK", "GIRBAS", "GICCOL", "GICSHO"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 61);
        int ier = 0;
        EXPECT_EQ(skgssu(&one, &s_.skin_a, &ier), 1);
        EXPECT_EQ(ier, 61);
        host::journal::reset();
    }
}

// A creation standard of 0 erases the curves under command 31, but commands 41 and 42 keep them.
// Curves that are kept take the show, colour and layer standards; where these are -1 they stay
// shown, with colour 1 and layer 0.
TEST_F(SkinfTest, CurveStandardsAreSetOrTheCurvesErased) {
    struct Case {
        std::array<int, 4> stand;  // creation, show, colour, layer
        int command;
        bool erased, shown;
        int colour, layer;
    };
    const Case cases[] = {
        {{-1, -1, -1, -1}, 31, false, true, 1, 0},
        {{0, -1, -1, -1}, 31, true, false, 0, 0},
        {{0, -1, -1, -1}, 41, false, true, 1, 0},
        {{0, -1, -1, -1}, 42, false, true, 1, 0},
        {{-1, 0, 9, 30}, 31, false, false, 9, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stand[0] << " " << c.command);
        // The four curve standards lie in consecutive words from kCreCurve, in the order of the
        // stand array: creation, show, colour, layer.
        for (int k = 0; k < 4; ++k) set(skinf::area::kStacks, st::kCreCurve + k, c.stand[std::size_t(k)]);
        set(skinf::area::kSettings, skinf::area::settings::kCommandCode, c.command);
        const double p[3] = {0, 0, 5}, q[3] = {0, 10, 5};
        int a = 0, b = 0, ier = 0, list = 0;
        const int four = 4;
        ASSERT_EQ(host::model::make_line(model(), p, 1, q, 1, &a), 0);
        ASSERT_EQ(host::model::make_line(model(), q, 1, p, 1, &b), 0);
        ASSERT_EQ(gusini(&four, &list, &ier), 0);
        push_handle(list, a);
        push_handle(list, b);
        // One curve that cannot be changed does not stop the others.
        host::journal::fail(c.stand[0] == -1 ? "GICCOL" : "GIERAS", 2);
        EXPECT_EQ(skgscv(&list, &ier), 0);
        EXPECT_EQ(ier, 0);
        // Only b is checked, because the forced failure falls on a, the first curve in the list.
        EXPECT_EQ(!live(b), c.erased);
        if (!c.erased) {
            EXPECT_EQ(shown(b), c.shown);
            EXPECT_EQ(attributes(b).colour, c.colour);
            EXPECT_EQ(attributes(b).layer, c.layer);
        }
        host::journal::reset();
        free_list(list);
    }
    EXPECT_TRUE(lines_.empty());
}

// Skins are erased in a pass of their own before the whole list is gone through in order, which is
// why skin B is tried twice. The edge comes after the failing curve and must still be erased.
TEST_F(SkinfTest, CleanUpErasesEveryTemporaryElementThoughOneEraseFails) {
    const int temp = stack(st::kTemp);
    for (int e : {s_.a1, s_.skin_b, s_.curve, s_.edge}) push_handle(temp, e);
    // The erase of the curve fails: skin B is erased first, then a1, skin B again and the curve.
    host::journal::fail("GIERAS", 27, 4);
    int ier = -1;
    EXPECT_EQ(skgnet(&ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_FALSE(live(s_.skin_b));
    EXPECT_FALSE(live(s_.a1));
    EXPECT_TRUE(live(s_.curve));
    EXPECT_FALSE(live(s_.edge));
    // The list is emptied even though the curve is still live, so a later clean-up does not try it
    // again.
    EXPECT_TRUE(items(temp).empty());
    EXPECT_TRUE(lines_.empty());
    // An empty list: nothing to do.
    EXPECT_EQ(skgnet(&ier), 0);
    EXPECT_TRUE(items(temp).empty());
}

// Each call takes back the element selected last: the count goes from 2 to 1 and the second vector
// is deleted and its word cleared, then from 1 to 0 with the first vector. The order matters,
// since the edge must survive the first call.
TEST_F(SkinfTest, UndoingTheMainElementsDeletesTheirSideVectorsThenFails) {
    set(skinf::area::kSelection, sl::kNsel, 2);
    set(skinf::area::kSelection, sl::kVec1, s_.edge);
    set(skinf::area::kSelection, sl::kVec2, s_.curve);
    int ier = -1;
    EXPECT_EQ(skgnel(&ier), 0);
    EXPECT_EQ(get(skinf::area::kSelection, sl::kNsel), 1);
    EXPECT_FALSE(live(s_.curve));
    EXPECT_TRUE(live(s_.edge));
    EXPECT_EQ(get(skinf::area::kSelection, sl::kVec2), 0);
    EXPECT_EQ(skgnel(&ier), 0);
    EXPECT_EQ(get(skinf::area::kSelection, sl::kNsel), 0);
    EXPECT_FALSE(live(s_.edge));
    EXPECT_EQ(get(skinf::area::kSelection, sl::kVec1), 0);
    // With nothing left to undo the call fails with 4, and the count stays at 0 instead of going
    // negative.
    EXPECT_EQ(skgnel(&ier), 1);
    EXPECT_EQ(ier, 4);
    EXPECT_EQ(get(skinf::area::kSelection, sl::kNsel), 0);
}
