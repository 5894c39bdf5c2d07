// The subroutines the view-creation steps share: view and draft coordinates, the dressing of a new
// view, the type of a view, points of a selection, the marker point and the creation message.
#include <cmath>

#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using viewtest::routine;

using Scor = int (*)(const int*, const int*, const int*, const double*, double*, int*);
using Scvp = int (*)(const int*, const int*, const double*, int*, int*, int*);
using Styp = int (*)(const int*, const int*, int*, int*);
using Stra = int (*)(const int*, int*, const double*, double*, int*);
using Sptd = int (*)(const int*, const int*, int*, int*, int*);
using Sg07 = int (*)(const int*, int*);
using Sga0 = int (*)(const int*, const int*, int*);
using Sg04 = int (*)(const int*, int*, int*);
using Scv0 = int (*)(const int*, int*);
using Sdv0 = int (*)(int*);

// The names view() declares for the dialogue. "IDENT_ST" is absent because start() takes it in its
// second list; it is the one given a string in the tests below.
const char* const kVariables[] = {"VAR_VIEW", "VAR_POIN", "IND_NEC", "DAT_NEC", "VIEW_SAM", "VIEW_PRO",
                                  "VIEW_COU", "VIEW_SEC", "VIEW_DET", "VIEW_MUL", "SELECTED", "VUES",
                                  "CSEPAR", "NSEPAR"};

// Fixture shared by the tests of this file. view_ is 0 until view() has run, so a test calls
// view() before it hands view_ to a routine.
class Subroutines : public viewtest::ViewTest {
protected:
    // One view of the XY plane placed by scale, angle and origin.
    void view(double scale, double angle, double ox, double oy, const std::string& more = "") {
        // std::to_string writes six decimals, so a scale of 0.0005 reaches start() as 0.000500,
        // while anything finer than a millionth would be rounded away.
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview " + std::to_string(scale) + " " + std::to_string(angle) + " " +
                  std::to_string(ox) + " " + std::to_string(oy) + " -100 100 100 -100\n" + more,
              {std::begin(kVariables), std::end(kVariables)}, {"IDENT_ST", "RG1VALU1"});
        // The first view is kept even when `more` adds others. The last one added is then the
        // current view, so view_ and the current view differ in such tests. at() throws if no view
        // was made.
        view_ = views().at(0);
    }
    // Reads an element's first two reals, stored as big-endian 8-byte values: x from byte 0, y
    // from byte 8. The count of two passed to girmat is in reals, hence the 16-byte buffer.
    std::array<double, 2> point_of(int elem) {
        unsigned char w[16];
        int ier = 0;
        const int two = 2;
        EXPECT_EQ(girmat(&kModel, &elem, &two, w, &ier), 0);
        return {host::load_be_f64(w), host::load_be_f64(w + 8)};
    }
    int view_ = 0;
};

// One placement with a point before and after conversion. Mode 1 goes from view to draft, mode 2
// back, and another mode changes nothing. Scale 2, 90 degrees and origin (10, 20) turn (1, 0) into
// (0, 1), stretch it to (0, 2) and shift it to (10, 22).
struct Conversion {
    const char* name;
    double scale, angle, ox, oy;
    int mode;
    double in[2], out[2];
};

// Joins the fixture's view() with GetParam(), so each row of the table builds its own draft.
class Conversions : public Subroutines, public ::testing::WithParamInterface<Conversion> {};

TEST_P(Conversions, FollowTheViewPlacement) {
    const Conversion& c = GetParam();
    view(c.scale, c.angle, c.ox, c.oy);
    double p[2] = {c.in[0], c.in[1]};
    // Starts at -1 so that the 0 expected below can only have been written by the routine.
    int ier = -1;
    // In and out the same point: the result is formed apart.
    ASSERT_EQ(routine<Scor>("A1SCOR")(&kModel, &c.mode, &view_, p, p, &ier), 0);
    EXPECT_EQ(ier, 0);
    // A tolerance is needed because the cosine of a quarter turn is not exactly zero in floating
    // point.
    EXPECT_NEAR(p[0], c.out[0], 1e-9);
    EXPECT_NEAR(p[1], c.out[1], 1e-9);
}

// A scale of 0.0005 gives s squared 2.5e-7, floored at 1e-6: the inverse no longer undoes mode 1.
const Conversion kConversions[] = {
    {"ViewToDraft", 1, 0, 10, 20, 1, {1, 2}, {11, 22}},
    {"DraftToView", 1, 0, 10, 20, 2, {11, 22}, {1, 2}},
    {"QuarterTurn", 2, 90, 10, 20, 1, {1, 0}, {10, 22}},
    {"QuarterTurnBack", 2, 90, 10, 20, 2, {10, 22}, {1, 0}},
    {"TurnedAndScaled", 2.5, 30, -4, 7, 1, {2, -1}, {-4 + 2.5 * (2 * std::cos(M_PI / 6) + std::sin(M_PI / 6)),
                                                     7 + 2.5 * (2 * std::sin(M_PI / 6) - std::cos(M_PI / 6))}},
    {"TinyScaleFloored", 0.0005, 0, 0, 0, 2, {1, 2}, {0.0005 * 1 / 1e-6, 0.0005 * 2 / 1e-6}},
    {"OtherModeLeavesThePoint", 3, 45, 5, 5, 3, {7, 8}, {7, 8}},
};
// The names become test name suffixes, so they must be unique and made of letters and digits. The
// floored row expects (500, 1000), where an exact inverse of scale 0.0005 would give (2000, 4000).
INSTANTIATE_TEST_SUITE_P(A1SCOR, Conversions, ::testing::ValuesIn(kConversions),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Subroutines, ConversionOfAViewThatIsNoneFailsWithThePointUntouched) {
    view(1, 0, 0, 0);
    const int mode = 1;
    int not_view = 1;  // the draft
    // With this placement a conversion would give (1, 2), so a remaining -7 proves that nothing
    // was written to the output.
    double in[2] = {1, 2}, out[2] = {-7, -7};
    int ier = 0;
    EXPECT_EQ(routine<Scor>("A1SCOR")(&kModel, &mode, &not_view, in, out, &ier), 1);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(out[0], -7);
    EXPECT_EQ(out[1], -7);
}

// The new origin is subtracted in place: (10, 10) less (3, -4) is (7, 14), and a second move takes
// x from 7 to 4. An axis of 0 means there is no axis element to deal with.
TEST_F(Subroutines, AxisMoveShiftsThePointByTheNewOrigin) {
    view(1, 0, 0, 0);
    int axis = 0, ier = 0;
    const double origin[2] = {3, -4};
    double p[2] = {10, 10};
    ASSERT_EQ(routine<Stra>("A1STRA")(&kModel, &axis, origin, p, &ier), 0);
    EXPECT_EQ(p[0], 7);
    EXPECT_EQ(p[1], 14);
    // The view's geometric set in that place is no axis element: only the point moves.
    axis = 1;  // the draft
    ASSERT_EQ(routine<Stra>("A1STRA")(&kModel, &axis, origin, p, &ier), 0);
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(axis, 1);
    // Set back to 7 so that a wrongly applied move would show as 4.
    p[0] = 7;
    // An axis element that cannot be read fails the move and leaves the point.
    axis = 999;
    EXPECT_EQ(routine<Stra>("A1STRA")(&kModel, &axis, origin, p, &ier), 1);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(p[0], 7);
}

// One row of the dressing table: what is asked for, then what the view's records and the two
// outputs must hold afterwards.
struct Dressing {
    const char* name;
    // autoup goes into "IAUTOUP " and shows into "IIDENTP ". In the table, shows alone decides
    // whether there is a text.
    int kind, autoup, shows;
    int code;          // record type kept, 0 for none
    // Both follow autoup: 0 gives automatic 1 and flag 1, while 1 gives automatic 2 and flag 0.
    int automatic, flag;
    // mark goes with autoup 0, except for kind 4, which stays unmarked even then.
    bool text, mark;
};

class Dressings : public Subroutines, public ::testing::WithParamInterface<Dressing> {};

TEST_P(Dressings, FollowTheStandard) {
    const Dressing& d = GetParam();
    view(1, 0, 0, 0);
    setting("IAUTOUP ", d.autoup);
    setting("IIDENTP ", d.shows);
    setting("IPOSTXT ", 1);
    put("IDENT_ST", std::string("A-A"));
    // Recording must be on before the routine runs, or the count of "A10MLU" calls below would
    // miss them.
    host::journal::record(true);
    int automatic = -1, flag = -1, ier = 0;
    const double angle = 0;
    const int result = routine<Scvp>("A1SCVP")(&view_, &d.kind, &angle, &automatic, &flag, &ier);
    int how[4] = {}, text = 0, values[3] = {};
    // The records are read back from the model, so the test checks what was kept on the view and
    // not only what the routine returned.
    a10rop(&kModel, &view_, how, &ier);
    a10rtx(&kModel, &view_, &text, values, &ier);
    // An unknown kind must fail and leave no record, shown by how[0] being 0. The remaining
    // expectations have no meaning for it, so the test ends here.
    if (d.code == 0) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(how[0], 0);
        return;
    }
    ASSERT_EQ(result, 0) << ier;
    EXPECT_EQ(how[1], d.code);
    EXPECT_EQ(automatic, d.automatic);
    EXPECT_EQ(flag, d.flag);
    EXPECT_EQ(text == 1, d.text);
    EXPECT_EQ(host::journal::count("A10MLU") == 1, d.mark);
    int mark = 0;
    a10rlu(&kModel, &view_, &mark, &ier);
    // The call count above shows that marking was requested; this shows that the mark is really
    // stored on the view.
    EXPECT_EQ(mark, d.mark ? 1 : 0);
}

const Dressing kDressings[] = {
    {"ProjectionComputedLater", 1, 0, 1, 2001, 1, 1, true, true},
    {"ProjectionComputedAtOnce", 1, 1, 1, 2001, 2, 0, true, false},
    {"Auxiliary", 2, 1, 0, 2011, 2, 0, false, false},
    {"OtherKindsShareACode", 3, 0, 0, 2101, 1, 1, false, true},
    {"KindFourIsNeverMarked", 4, 0, 1, 2101, 1, 1, true, false},
    {"UnknownKindMakesNoRecord", 5, 0, 1, 0, 0, 0, false, false},
};
INSTANTIATE_TEST_SUITE_P(A1SCVP, Dressings, ::testing::ValuesIn(kDressings),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Subroutines, DressingPlacesTheTextAboveOrBelowByTheUnit) {
    for (int above : {1, 0}) {
        // Each pass starts a new draft, so the text found below belongs to this setting and not to
        // the pass before.
        view(1, 0, 0, 0);
        setting("IIDENTP ", 1);
        setting("IPOSTXT ", above);
        int automatic = 0, flag = 0, ier = 0, text = 0;
        const int kind = 1;
        const double angle = 0;
        ASSERT_EQ(routine<Scvp>("A1SCVP")(&view_, &kind, &angle, &automatic, &flag, &ier), 0);
        ASSERT_EQ(a10stx(&kModel, &view_, &text, &ier), 0);
        double unit = 0;
        giruni(&kModel, &unit, &ier);
        // The offset is 40 divided by the model's unit, upwards for 1 and downwards for 0. With a
        // unit of 1 that is y = 40 or -40, with a unit of 2 it is 20 or -20.
        EXPECT_DOUBLE_EQ(point_of(text)[1], (above ? 40.0 : -40.0) / unit);
    }
}

TEST_F(Subroutines, ViewTypesComeFromTheRecords) {
    view(1, 0, 0, 0, "view 1 0 0 0 -1 1 1 -1\nview 1 0 0 0 -1 1 1 -1\n");
    const auto v = views();
    int ier = 0;
    // One character, not a terminated string: the closing arguments 1, 8, 8 of a10cop give the
    // lengths of the three texts, which is also why the setting names are padded to eight.
    const char blank[1] = {' '};
    const int none = 0, cut = 1, callout = 1, len = 0, size = 80;
    // v[0] has no record; v[1] was cut; v[2] has a callout flag without a callout list.
    ASSERT_EQ(a10cop(&kModel, &v[1], &cut, blank, &len, &none, "IEXACTP ", "IGRATT  ", &size, &ier, 1, 8, 8), 0);
    ASSERT_EQ(a10cop(&kModel, &v[2], &none, blank, &len, &callout, "IEXACTP ", "IGRATT  ", &size, &ier, 1, 8, 8), 0);
    const int expected[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        // The preset -1 matters for v[0], whose expected type 0 could otherwise pass without being
        // written.
        int type = -1;
        EXPECT_EQ(routine<Styp>("A1STYP")(&kModel, &v[std::size_t(i)], &type, &ier), 0);
        EXPECT_EQ(type, expected[i]) << i;
    }
}

TEST_F(Subroutines, SelectedElementsAreReturnedThemselves) {
    view(1, 0, 0, 0, "dpoint 1 1\n");
    const int elem = host::model::next_element(*host::model::slot(1), 0, host::model::kind::kDrawPoint);
    host::dialogue::Field* f = host::dialogue::fields().by_key("SELECTED");
    // Only element is set here and second is left alone. The tests below set second to 1 to have
    // the point converted, so this is the path that returns the picked element and makes nothing.
    f->element = elem;
    int temporary = -1, point = 0, ier = 0;
    // The routine receives the number of the dialogue variable and finds the picked element
    // through it.
    const int selector = id("SELECTED");
    ASSERT_EQ(routine<Sptd>("A1SPTD")(&kModel, &selector, &temporary, &point, &ier), 0);
    EXPECT_EQ(point, elem);
    EXPECT_EQ(temporary, 0);
}

TEST_F(Subroutines, APointOfAnotherViewIsBroughtIntoTheCurrentOne) {
    // The point lies in the first view (scale 1 at the draft's origin); the second view, current,
    // is of scale 2 at (100, 0).
    view(1, 0, 0, 0, "dpoint 1 1\nview 2 0 100 0 -100 100 100 -100\n");
    const auto v = views();
    const int elem = host::model::next_element(*host::model::slot(1), 0, host::model::kind::kDrawPoint);
    host::dialogue::Field* f = host::dialogue::fields().by_key("SELECTED");
    f->element = elem;
    // With second set, the pick counts as made in the view that comint[78] names.
    f->second = 1;
    const int selector = id("SELECTED");
    for (const char* name : {"A1SPTD", "A1SPT2"}) {
        // Names the view the point was picked in. It is set for each call and put back to 0
        // straight after, so that it does not carry over into later calls.
        comint[78] = v[0];
        int temporary = 0, point = 0, ier = 0;
        ASSERT_EQ(routine<Sptd>(name)(&kModel, &selector, &temporary, &point, &ier), 0) << name << " " << ier;
        comint[78] = 0;
        EXPECT_EQ(temporary, 1);
        const auto p = point_of(point);
        // View to draft leaves (1, 1) as it is; draft to view gives ((1 - 100) / 2, (1 - 0) / 2) =
        // (-49.5, 0.5).
        EXPECT_NEAR(p[0], -49.5, 1e-12) << name;
        EXPECT_NEAR(p[1], 0.5, 1e-12) << name;
        EXPECT_TRUE(host::model::header(host::model::record(*host::model::slot(1), point)).state &
                    host::model::kTemporary);
        int cur[6] = {};
        gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier);
        // cur[4] is the current view. It must still be the second one, although the conversion
        // also used the first.
        EXPECT_EQ(cur[4], v[1]) << name;
    }
    // Only the point was temporary.
    int later = 0, ier = 0;
    const double at[2] = {0, 0};
    // An ordinary point made afterwards shows whether the temporary mode was switched off again.
    gidpt(&kModel, at, &later, &ier);
    EXPECT_FALSE(host::model::header(host::model::record(*host::model::slot(1), later)).state &
                 host::model::kTemporary);
}

// A point that cannot be made in the current view (here outside the model's dimension once
// brought into a view of scale 0.01) leaves the next element the model makes a lasting one.
TEST_F(Subroutines, APointThatCannotBeMadeLeavesNoTemporaryModeBehind) {
    view(1, 0, 0, 0, "dpoint 90 90\nview 0.01 0 0 0 -100 100 100 -100\n");
    // At scale 0.01 the point (90, 90) becomes (9000, 9000), far beyond this limit, whereas (90,
    // 90) itself and the later (0, 0) lie within it.
    host::model::slot(1)->set_gr(host::model::ges::kDimension, 1000.0);
    const auto v = views();
    const int elem = host::model::next_element(*host::model::slot(1), 0, host::model::kind::kDrawPoint);
    host::dialogue::Field* f = host::dialogue::fields().by_key("SELECTED");
    f->element = elem;
    f->second = 1;
    const int selector = id("SELECTED");
    for (const char* name : {"A1SPTD", "A1SPT2"}) {
        comint[78] = v[0];
        int temporary = -1, point = -1, ier = 0;
        EXPECT_EQ(routine<Sptd>(name)(&kModel, &selector, &temporary, &point, &ier), 1) << name;
        comint[78] = 0;
        EXPECT_NE(ier, 0) << name;
        int later = 0;
        const double at[2] = {0, 0};
        // This must succeed, as the state of the new element is the only evidence of the mode left
        // behind.
        ASSERT_EQ(gidpt(&kModel, at, &later, &ier), 0);
        EXPECT_FALSE(host::model::header(host::model::record(*host::model::slot(1), later)).state &
                     host::model::kTemporary)
            << name;
    }
}

TEST_F(Subroutines, APickInNoViewFailsAndLeavesTheCurrentView) {
    view(1, 0, 0, 0, "dpoint 1 1\nview 2 0 100 0 -100 100 100 -100\n");
    const auto v = views();
    const int elem = host::model::next_element(*host::model::slot(1), 0, host::model::kind::kDrawPoint);
    host::dialogue::Field* f = host::dialogue::fields().by_key("SELECTED");
    f->element = elem;
    f->second = 1;
    const int selector = id("SELECTED");
    int count = 0;
    // Kind 0 walks the elements without choosing a kind, so a leftover of another type than a
    // point would be counted too. The walk starts from 0 and ends when 0 comes back.
    for (int e = 0; (e = host::model::next_element(*host::model::slot(1), e, 0)) != 0;) ++count;
    for (const char* name : {"A1SPTD", "A1SPT2"}) {
        comint[78] = elem;  // the host names an element that is no view
        int temporary = -1, point = -1, ier = 0;
        EXPECT_EQ(routine<Sptd>(name)(&kModel, &selector, &temporary, &point, &ier), 1) << name;
        comint[78] = 0;
        EXPECT_NE(ier, 0);
        // The output is cleared on failure: the preset -1 must have become 0, so a caller cannot
        // take a stale number for an element.
        EXPECT_EQ(point, 0);
        int cur[6] = {};
        gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier);
        EXPECT_EQ(cur[4], v[1]) << name;
        int now = 0;
        for (int e = 0; (e = host::model::next_element(*host::model::slot(1), e, 0)) != 0;) ++now;
        // Checked after each routine against the one count taken before both, so neither may leave
        // an element.
        EXPECT_EQ(now, count) << name;
    }
}

// Mode 2 adds a marker point and stores it in "VAR_POIN"; mode 0 deletes the point stored there
// and empties the variable.
TEST_F(Subroutines, MarkerPointsComeAndGo) {
    view(1, 0, 0, 0);
    const auto marker = routine<Sg07>("A1SG07");
    const int add = 2, remove = 0;
    int ier = 0;
    ASSERT_EQ(marker(&add, &ier), 0);
    // Kept aside because the next call overwrites "VAR_POIN" with its own point.
    const int first = get("VAR_POIN");
    ASSERT_EQ(marker(&add, &ier), 0);
    const int second = get("VAR_POIN");
    EXPECT_NE(first, second);
    // Mode 2 never removes: both stand, the second in "VAR_POIN".
    EXPECT_NE(host::model::record(*host::model::slot(1), first), nullptr);
    EXPECT_EQ(point_of(second)[0], 0.0);
    ASSERT_EQ(marker(&remove, &ier), 0);
    EXPECT_FALSE(has("VAR_POIN"));
    EXPECT_EQ(host::model::record(*host::model::slot(1), second), nullptr);
}

// A marker point that cannot be highlighted or handed to "VAR_POIN" is taken away again: no one
// else would ever delete it.
TEST_F(Subroutines, AMarkerThatCannotBeShownLeavesNoElement) {
    for (const char* failing : {"GIIHLT", "GMOKEY"}) {
        view(1, 0, 0, 0);
        const auto& m = *host::model::slot(1);
        int before = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) ++before;
        // Set only after the elements are counted. The chosen call then fails with 7001, and the
        // routine must pass that very number on.
        host::journal::fail(failing, 7001);
        const int add = 2;
        int ier = 0;
        EXPECT_EQ(routine<Sg07>("A1SG07")(&add, &ier), 1) << failing;
        EXPECT_EQ(ier, 7001) << failing;
        // The forced failure is lifted before the model is walked again.
        host::journal::reset();
        guerjo();
        int after = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) ++after;
        EXPECT_EQ(after, before) << failing;
        EXPECT_FALSE(has("VAR_POIN")) << failing;
    }
}

// The text record refused: its point, which nothing names, goes as well.
TEST_F(Subroutines, ARefusedTextRecordLeavesNoPoint) {
    view(1, 0, 0, 0);
    setting("IIDENTP ", 1);
    const auto& m = *host::model::slot(1);
    // Counts drawing points only, since the point that carries the text is what could be left
    // behind.
    auto points = [&m] {
        int n = 0;
        for (int e = host::model::next_element(m, 0, host::model::kind::kDrawPoint); e;
             e = host::model::next_element(m, e, host::model::kind::kDrawPoint))
            ++n;
        return n;
    };
    const int before = points();
    // Kind 1 with "IIDENTP " at 1 asks for a text, so the routine reaches this refused call.
    host::journal::fail("A10CTX", 7001);
    int automatic = 0, flag = 0, ier = 0;
    const int kind = 1;
    const double angle = 0;
    // A refused text does not fail the dressing: the routine returns 0 with ier 0, and the view
    // simply has no text.
    EXPECT_EQ(routine<Scvp>("A1SCVP")(&view_, &kind, &angle, &automatic, &flag, &ier), 0);
    EXPECT_EQ(ier, 0);
    host::journal::reset();
    EXPECT_EQ(points(), before);
}

TEST_F(Subroutines, CreationMessageNamesTheView) {
    view(1, 0, 0, 0);
    int ier = 0;
    const int length = 3;
    ASSERT_EQ(gicide(&kModel, &view_, &length, "V-1", &ier, 3), 0);
    // A1SGA0 returns 0 yet leaves a number in ier: it is the message to show, not an error. Kind 1
    // gives 21022 and kind 2 gives 21023.
    for (const auto& [kind, message] : {std::pair{1, 21022}, std::pair{2, 21023}}) {
        ASSERT_EQ(routine<Sga0>("A1SGA0")(&view_, &kind, &ier), 0);
        EXPECT_EQ(ier, message);
        // Emptied so that the single message expected is the one gueror shows in this pass.
        messages_.clear();
        gueror(&ier);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find(std::to_string(message)), std::string::npos) << messages_[0];
    }
}

TEST_F(Subroutines, ViewTypeChoicesAreCountedOrCleared) {
    view(1, 0, 0, 0);
    const auto choices = routine<Sg04>("A1SG04");
    const int count_mode = 1, clear = 0;
    int count = -1, ier = 0;
    put("VIEW_PRO", 1);
    EXPECT_EQ(choices(&count_mode, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    // "VIEW_PRO" is still set, so two choices now stand together, which the counting mode refuses
    // with 21008.
    put("VIEW_DET", 1);
    EXPECT_EQ(choices(&count_mode, &count, &ier), 1);
    EXPECT_EQ(ier, 21008);
    // Mode 0 empties the choices and succeeds even from the refused state.
    EXPECT_EQ(choices(&clear, &count, &ier), 0);
    EXPECT_FALSE(has("VIEW_PRO"));
    EXPECT_FALSE(has("VIEW_DET"));
}

TEST_F(Subroutines, UpdateValuesAreWrittenAndTheViewComputed) {
    view(1, 0, 0, 0, "line 0 0 0 10 0 0\n");
    put("VAR_VIEW", view_);
    put("IND_NEC", 1);
    put("DAT_NEC", 20261228);
    const int one = 1;
    int ier = 0;
    ASSERT_EQ(routine<Scv0>("A1SCV0")(&one, &ier), 0) << ier;
    // The draft starts with a line in space only, so a drawn line can exist only once the view has
    // been computed.
    EXPECT_EQ(host::model::next_element(*host::model::slot(1), 0, host::model::kind::kDrawLine) != 0, true);
    EXPECT_TRUE(has("VAR_POIN"));
    // A failing computation is reported and fails the routine.
    host::journal::fail("A10COM", 17);
    // The code of the failed computation comes back unchanged in ier.
    EXPECT_EQ(routine<Scv0>("A1SCV0")(&one, &ier), 1);
    EXPECT_EQ(ier, 17);
}

TEST_F(Subroutines, DeletionTakesTheViewOfTheDialogue) {
    view(1, 0, 0, 0);
    put("VAR_VIEW", view_);
    int ier = 0;
    ASSERT_EQ(routine<Sdv0>("A1SDV0")(&ier), 0);
    EXPECT_TRUE(views().empty());
    // The view is gone after the first call, so a repeated deletion fails instead of passing
    // silently.
    EXPECT_EQ(routine<Sdv0>("A1SDV0")(&ier), 1);
    EXPECT_NE(ier, 0);
}

}  // namespace
