// The auxiliary view, the view copy and the view of a defined plane through the dialogue
// monitor: their planes, placements and callouts, and a failure at each host call.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "host/drafting/internal.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using V3 = std::array<double, 3>;

// The box and circle of the other view tests, the annotation height the callout offset reads and
// a defining view of the XY plane at scale 1.
const char* const kKindsModel =
    "param IAFHAU real 2.5\n"
    "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n"
    "line 0 0 0 10 0 0\nline 0 20 0 10 20 0\nline 0 0 30 10 0 30\nline 0 20 30 10 20 30\n"
    "line 0 0 0 0 20 0\nline 10 0 0 10 20 0\nline 0 0 30 0 20 30\nline 10 0 30 10 20 30\n"
    "line 0 0 0 0 0 30\nline 10 0 0 10 0 30\nline 0 20 0 0 20 30\nline 10 20 0 10 20 30\n"
    "circle 0 1 0 0 0 1 0 0 0 0 0 0 5 0 360\n";

// A view as the host reports it: the values of its own record from girvie, then the origin o and
// axes u and v of its plane from gcrbpl. Tests compare these with literal numbers or with the
// Placed of another view.
struct Placed {
    int plane = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    V3 o{}, u{}, v{};
};

// Shared base of the tests here. A test fills dialogue fields, runs one creation step by name
// through the monitor, and reads the resulting view back from the model instead of trusting the
// step's answer.
class MoreViewKinds : public viewtest::ViewTest {
protected:
    // Some tests call this themselves to start over from a fresh model in the middle of a test, so
    // it must not rely on being run once.
    void SetUp() override { begin(kKindsModel); }
    // Starts the model and the view function, then enters the answers the creation steps share.
    // The order matters: views() can be read once the model is loaded, and at(0) throws if the
    // text defines no view.
    void begin(const std::string& text) {
        start(text, {});
        open_view_function();
        defining_ = views().at(0);
        put("VAR_VIEW", defining_);
        put("IND_NEC", 1);
        put("DAT_NEC", 20261228);
        put("IDENT_ST", std::string("A"));
    }
    // The ends are x1, y1, x2, y2 in one array, so the second end starts at ends + 2. The element
    // number stays 0 if the host hands none back.
    static int draw_line(const double* ends) {
        int e = 0;
        EXPECT_EQ(host::model::make_draw_line(*host::model::slot(1), ends, 1, ends + 2, 1, &e), 0);
        return e;
    }
    static int draw_point(double x, double y) {
        const double p[2] = {x, y};
        int e = 0;
        EXPECT_EQ(host::model::make_draw_point(*host::model::slot(1), p, &e), 0);
        return e;
    }
    // Runs one step and gives the last view, or 0 while the defining view stands alone. After an
    // earlier creation in the same model a nonzero result therefore does not prove that this step
    // made a view; the messages do, as they are cleared first.
    int step(const char* name) {
        messages_.clear();
        // The answer starts at -1 so that a step which never fills it in fails the comparison with
        // 0.
        int answer = -1, ier = 0;
        EXPECT_EQ(host::dialogue::call_step("VIEWGEN", name, &answer, &ier), 0) << ier;
        EXPECT_EQ(answer, 0);
        const auto all = views();
        return all.size() > 1 ? all.back() : 0;
    }
    // An auxiliary view on the fold line through (x1, y1) and (x2, y2), beside (x, y).
    int auxiliary(const double* fold, double x, double y) {
        // The fold line goes in as an element, while the place beside it goes in as bare
        // coordinates. Picking an existing point element instead is covered by
        // TheIndicatedPointIsShownAgain.
        host::dialogue::fields().by_key("DROI_FSU")->element = draw_line(fold);
        host::dialogue::Field* f = host::dialogue::fields().by_key("PTD_INDI");
        f->point[0] = x;
        f->point[1] = y;
        return step("A1TCVA");
    }
    static Placed placed(int view) {
        Placed d;
        int draft = 0, ws = 0, filter = 0, axis = 0, ier = 0;
        EXPECT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &d.plane, &axis, &d.scale, &d.mirror, &d.angle,
                         d.origin, d.frame, &d.flag, &ier), 0);
        // Needs d.plane from the call before, so the two reads cannot change places.
        EXPECT_EQ(gcrbpl(&kModel, &d.plane, d.o.data(), d.u.data(), d.v.data(), &ier), 0);
        return d;
    }
    // Looks through the messages gathered since they were last cleared. With step() these are the
    // messages of the latest step.
    bool reported(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    static int elements() { return elements_but_parameters(); }
    static void expect_vector(const V3& got, const V3& want, const char* what) {
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " " << i;
    }
    // The key is handed over with a fixed length of 8, so shorter names must be padded with
    // blanks, as in "RLENGTH ".
    static void real_setting(const char* key, double value) {
        int ier = 0;
        ASSERT_EQ(a10mst(&kModel, key, &value, &ier, 8, sizeof value), 0) << key;
    }
    // Runs a creation step once for each call of each routine with that call failing, and checks that
    // a failure it reports leaves no view, no new element and the standard as it was.
    void expect_nothing_half_made(std::initializer_list<const char*> routines, const std::function<void()>& setup,
                                  const char* step, int* before) {
        // The three lambdas share these locals by reference: the setup stores the standard's
        // value, the run stores the number of views added, and the check reads both.
        std::vector<std::string>* messages = &messages_;
        int added = 0, automatic = 0;
        viewtest::sweep(
            routines,
            [&] {
                // The setup runs before each attempt and rebuilds the model, so it also writes
                // *before again. That is why the caller passes a pointer and not a count.
                setup();
                int ier = 0;
                // Both readings of the standard start from 0, so a read that fills in nothing
                // gives equal values instead of a chance difference.
                automatic = 0;
                a10rst(&kModel, "IAUTOID ", &automatic, &ier, 8, sizeof automatic);
                guerjo();
            },
            [&](int* ier) {
                // Counted after the setup and right before the step, so the difference is what the
                // step itself added.
                const auto views_before = views();
                int answer = 0;
                host::dialogue::call_step("VIEWGEN", step, &answer, ier);
                added = int(views().size() - views_before.size());
                return 0;
            },
            [&](int, int, const char* routine) {
                // If the step made its view in spite of the failed call, there is nothing to undo
                // and the remaining checks do not apply.
                if (added != 0) return;
                EXPECT_TRUE(std::any_of(messages->begin(), messages->end(),
                                        [](const std::string& m) { return m.find("Error 9708 ") != std::string::npos; }))
                    << routine;
                // An upper bound and not an equality: the run may end with fewer elements than it
                // started with, but nothing new may be left over.
                EXPECT_LE(elements(), *before) << routine;
                int now = 0, ier = 0;
                a10rst(&kModel, "IAUTOID ", &now, &ier, 8, sizeof now);
                guerjo();
                // A step may switch IAUTOID while it works; after a reported failure it must read
                // as it did before the step.
                EXPECT_EQ(now, automatic) << routine;
            });
    }
    // The view that stood in the model at the start. It is entered as VAR_VIEW, and the copy tests
    // compare the copy with it.
    int defining_ = 0;
};

// The cosine and sine of 45 degrees, for the fold line that runs diagonally.
constexpr double kHalf = 0.70710678118654752;

// One fold line with the axes, angle and place expected of its view. The line's direction counts:
// its normal is the direction turned by +90 degrees, so {10, -50, 10, 50} points up and has its
// normal at 180, while the same line with its ends swapped has it at 0.
struct Fold {
    const char* name;
    double line[4];
    double point[2];
    int convention;
    V3 u, v;
    double angle, target[2];
};

class Folds : public MoreViewKinds, public ::testing::WithParamInterface<Fold> {};

// The new view's origin is the indicated point brought onto the fold line's normal through the
// defining view's origin. For the vertical fold line at x = 10 the point (40, 7) gives (40, 0),
// and for the horizontal one at y = 20 the point (3, 60) gives (0, 60).
TEST_P(Folds, GiveTheAxesAngleAndPlaceOfTheAuxiliaryView) {
    const Fold& c = GetParam();
    setting("ISOANSI ", c.convention);
    const int view = auxiliary(c.line, c.point[0], c.point[1]);
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21022));
    const Placed d = placed(view);
    // The auxiliary plane keeps the origin of the defining view's plane; the distance on the sheet
    // goes into the view's own origin, checked below.
    expect_vector(d.o, {0, 0, 0}, "origin");
    expect_vector(d.u, c.u, "u");
    expect_vector(d.v, c.v, "v");
    EXPECT_NEAR(d.angle, c.angle, 1e-12);
    EXPECT_EQ(d.scale, 1.0);
    EXPECT_NEAR(d.origin[0], c.target[0], 1e-12);
    EXPECT_NEAR(d.origin[1], c.target[1], 1e-12);
    // The first two frame values bound x and the last two bound y, so their means are the frame's
    // centre, which must fall on the view's origin.
    EXPECT_NEAR((d.frame[0] + d.frame[1]) / 2, c.target[0], 1e-9);
    EXPECT_NEAR((d.frame[2] + d.frame[3]) / 2, c.target[1], 1e-9);
    // No callout unless the standard asks for one, and the new view is current.
    int type = -1, ier = 0;
    EXPECT_EQ(a10rct(&kModel, &view, &type, &ier), 0);
    EXPECT_EQ(type, 0);
    int cur[6] = {};
    gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier);
    EXPECT_EQ(cur[4], view);
}

// A fold line's normal at 180 or 0 degrees gives angle 0 with the line's direction as V; at 90
// degrees angle 0 with it as U; at 135 degrees the view turns by 45.
const Fold kFolds[] = {
    {"NormalAt180", {10, -50, 10, 50}, {40, 7}, 0, {0, 0, 1}, {0, 1, 0}, 0, {40, 0}},
    {"NormalAt180ThirdAngle", {10, -50, 10, 50}, {40, 7}, 1, {0, 0, -1}, {0, 1, 0}, 0, {40, 0}},
    {"NormalAt0", {10, 50, 10, -50}, {40, 7}, 0, {0, 0, -1}, {0, -1, 0}, 0, {40, 0}},
    {"NormalAt90", {-50, 20, 50, 20}, {3, 60}, 0, {1, 0, 0}, {0, 0, 1}, 0, {0, 60}},
    {"NormalAt90ThirdAngle", {-50, 20, 50, 20}, {3, 60}, 1, {1, 0, 0}, {0, 0, -1}, 0, {0, 60}},
    {"NormalAt135", {0, -10, 10, 0}, {-20, 20}, 0, {kHalf, kHalf, 0}, {0, 0, 1}, 45, {-20, 20}},
};
// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(A1TCVA, Folds, ::testing::ValuesIn(kFolds),
                         [](const auto& i) { return std::string(i.param.name); });

// The three integers go into the drafting standard; the rest is what the callout must hold: the
// arrow's direction, then its two points in the order the callout lists them.
struct Callout {
    const char* name;
    int convention, offset, single;
    double arrow[2];
    double first[2], second[2];
};

class Callouts : public MoreViewKinds, public ::testing::WithParamInterface<Callout> {};

// The fold line and the indicated point stay fixed, with the new view to the right, so differences
// between the cases come from the standard's settings alone.
TEST_P(Callouts, StandBesideTheDefiningViewsFrame) {
    const Callout& c = GetParam();
    setting("ISOANSI ", c.convention);
    setting("ICALLOP ", 1);
    setting("IACCRO  ", c.offset);
    setting("ITPSNDP ", c.single);
    // The first term of the offset; the second uses the model's IAFHAU of 2.5. Together they give
    // 5 + 4 x 2.5 = 15, which moves the arrow points from x = -50 to -65 in first angle and from
    // 50 to 65 in third angle.
    real_setting("RLENGTH ", 5.0);
    const double fold[4] = {10, -50, 10, 50};
    const int view = auxiliary(fold, 40, 7);
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21022));
    int type = 0, ier = 0, points[2] = {}, word = -1;
    double reals[4] = {};
    ASSERT_EQ(a10rct(&kModel, &view, &type, &ier), 0);
    EXPECT_EQ(type, 1);
    ASSERT_EQ(a10rcp(&kModel, &view, reals, points, &word, &ier), 0);
    EXPECT_NEAR(reals[0], c.arrow[0], 1e-12);
    EXPECT_NEAR(reals[1], c.arrow[1], 1e-12);
    // The two arrow points are the callout's own elements.
    const double* want[2] = {c.first, c.second};
    for (int i = 0; i < 2; ++i) {
        int n = 2;
        // A draft point's first two words are x and y, each a big-endian double of 8 bytes, hence
        // 16 bytes read at offsets 0 and 8.
        std::vector<unsigned char> w(16);
        ASSERT_EQ(girmat(&kModel, &points[i], &n, w.data(), &ier), 0) << i;
        EXPECT_NEAR(host::load_be_f64(w.data()), want[i][0], 1e-12) << i;
        EXPECT_NEAR(host::load_be_f64(w.data() + 8), want[i][1], 1e-12) << i;
    }
    // The steps that look for a view's callout through its list find it, as kind 2's.
    put("VAR_DRXE", 2);
    // The lookup must start from the new view, as VAR_VIEW still names the defining view from
    // begin().
    put("VAR_VIEW", view);
    const int kind = 2;
    int belongs = 0;
    // The routine is called directly by its name, so the function type written here must match its
    // real arguments; the compiler cannot check it.
    ASSERT_EQ(viewtest::routine<int (*)(const int*, int*, int*)>("A1SIC2")(&kind, &belongs, &ier), 0);
    EXPECT_EQ(belongs, 2);
}

// The first-angle arrows lie on the far edge pointing at the new view; the third-angle ones on
// the edge facing it, pointing away. The offset is 5 + 4 x 2.5 against the arrow; a single
// arrow point stands at the middle.
const Callout kCallouts[] = {
    {"FirstAngle", 0, 0, 0, {1, 0}, {-50, 50}, {-50, -50}},
    {"ThirdAngle", 1, 0, 0, {-1, 0}, {50, -50}, {50, 50}},
    {"FirstAngleOffset", 0, 1, 0, {1, 0}, {-65, 50}, {-65, -50}},
    {"ThirdAngleOffset", 1, 1, 0, {-1, 0}, {65, -50}, {65, 50}},
    {"SingleArrowPoint", 0, 0, 3, {1, 0}, {-50, 0}, {-50, -50}},
};
INSTANTIATE_TEST_SUITE_P(A1TCVA, Callouts, ::testing::ValuesIn(kCallouts),
                         [](const auto& i) { return std::string(i.param.name); });

// The indication, hidden while the view is made, is shown again, also when the step fails.
TEST_F(MoreViewKinds, TheIndicatedPointIsShownAgain) {
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        // Each pass needs a model with just the defining view, or the expected counts of 1 and 2
        // views would not hold in the second pass.
        SetUp();
        const double fold[4] = {10, -50, 10, 50};
        host::dialogue::fields().by_key("DROI_FSU")->element = draw_line(fold);
        const int point = draw_point(40, 7);
        // The point is given as an element and not as coordinates, because it is the element's
        // shown state that is checked at the end.
        host::dialogue::fields().by_key("PTD_INDI")->element = point;
        // Set after the line and point are drawn, so the failure meets the step and not the
        // preparation.
        if (failing) host::journal::fail("GICDVI", 9708);
        messages_.clear();
        int answer = 0, ier = 0;
        ASSERT_EQ(host::dialogue::call_step("VIEWGEN", "A1TCVA", &answer, &ier), 0);
        // Takes the planned failure back before the checks, which call the host themselves, and
        // before anything that follows.
        host::journal::reset();
        EXPECT_EQ(views().size(), failing ? 1u : 2u);
        EXPECT_TRUE(reported(failing ? 9708 : 21022));
        const auto h = host::model::header(host::model::record(*host::model::slot(1), point));
        // The show bit is read from the element's header in the model, so this holds whatever the
        // messages say.
        EXPECT_NE(h.state & host::model::kShow, 0u);
        if (!failing) {
            EXPECT_NEAR(placed(views().back()).origin[0], 40, 1e-12);
        }
    }
}

// With IAUTOUP on, the step computes the view at once: the closing message is 21023 in place of
// 21022, and the view must own drawn elements.
TEST_F(MoreViewKinds, AComputedAuxiliaryViewIsReportedAsSuch) {
    setting("IAUTOUP ", 1);
    const double fold[4] = {10, -50, 10, 50};
    const int view = auxiliary(fold, 40, 7);
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21023));
    std::vector<int> made;
    ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(1), view, &made));
    EXPECT_FALSE(made.empty());
}

// Callout, offset and computation are switched on together so that one creation passes through as
// many of the listed host calls as possible.
TEST_F(MoreViewKinds, AnAuxiliaryViewFailingAtAnyHostCallLeavesNothingHalfMade) {
    int before = 0;
    expect_nothing_half_made(
        {"GMIKEY", "GICAXM", "GIRVIE", "GMISEL", "GIRMAT", "GMIIND", "A10RST", "GCRBPL", "GCDBPL", "GICBPE", "GICDVI",
         "A10SMC", "GIRVIF", "GICVIE", "GCDTPT", "A10CCA", "A10MCP", "GYRCPN", "A10MVI", "A10COM", "GIRIDE"},
        [&] {
            SetUp();
            setting("ICALLOP ", 1);
            setting("IACCRO  ", 1);
            setting("IAUTOUP ", 1);
            real_setting("RLENGTH ", 5.0);
            // The marker point stands before, as the computation takes it away and puts it back.
            const int add = 2;
            int ier = 0;
            ASSERT_EQ(viewtest::routine<int (*)(const int*, int*)>("A1SG07")(&add, &ier), 0);
            const double fold[4] = {10, -50, 10, 50};
            // The fields are filled by hand because auxiliary() would run the step as well, and
            // here the sweep has to run it.
            host::dialogue::fields().by_key("DROI_FSU")->element = draw_line(fold);
            host::dialogue::Field* f = host::dialogue::fields().by_key("PTD_INDI");
            f->point[0] = 40;
            f->point[1] = 7;
            // Counted last, when the marker point and the fold line already exist, so that they
            // are not taken for leftovers of the step.
            before = elements();
        },
        "A1TCVA", &before);
}

// The key names the field that gets the pair at; origin is where the copy must then stand.
struct CopyPlacement {
    const char* name;
    const char* key;
    double at[2];
    double origin[2];
};

class CopyPlacements : public MoreViewKinds, public ::testing::WithParamInterface<CopyPlacement> {};

// The offset comes first, then the position, then the indicated point; each is in the source
// view's coordinates, here scale 1 about the origin.
TEST_P(CopyPlacements, PlaceTheCopy) {
    const CopyPlacement& c = GetParam();
    const std::string key = c.key;
    if (key == "POSI_DXY") {
        host::dialogue::fields().by_key("POSI_DXY")->values = {
            host::dialogue::Value{host::dialogue::kReal, 0, c.at[0], ""},
            host::dialogue::Value{host::dialogue::kReal, 0, c.at[1], ""}};
        // The mark goes with the typed values. An offset of (0, 0) is a real choice too, which the
        // case OnTopOfTheSource covers.
        host::dialogue::fields().by_key("POSI_DXY")->user_changed = 1;
    } else if (key == "ALL_POS2") {
        host::dialogue::fields().by_key("ALL_POS2")->element = draw_point(c.at[0], c.at[1]);
        host::dialogue::fields().by_key("ALL_POS2")->user_changed = 1;
    } else {
        host::dialogue::Field* f = host::dialogue::fields().by_key("PTD_POSI");
        f->point[0] = c.at[0];
        f->point[1] = c.at[1];
    }
    put("VAR_UPDA", 1);
    const int copy = step("A1TCVI");
    ASSERT_NE(copy, 0);
    EXPECT_TRUE(reported(21022));
    const Placed d = placed(copy), source = placed(defining_);
    // The copy gets a plane element of its own, yet with the same axes, so the numbers must differ
    // while u and v agree.
    EXPECT_NE(d.plane, source.plane);
    expect_vector(d.u, source.u, "u");
    expect_vector(d.v, source.v, "v");
    EXPECT_NEAR(d.origin[0], c.origin[0], 1e-12);
    EXPECT_NEAR(d.origin[1], c.origin[1], 1e-12);
    // The frame travels with the view. The source stands at the origin, so each bound shifts by
    // the copy's origin: with the offset (120, -30) the x bound grows by 120 and the y bound drops
    // by 30.
    EXPECT_NEAR(d.frame[0] - source.frame[0], c.origin[0], 1e-9);
    EXPECT_NEAR(d.frame[2] - source.frame[2], c.origin[1], 1e-9);
}

const CopyPlacement kCopyPlacements[] = {
    {"ByOffset", "POSI_DXY", {120, -30}, {120, -30}},
    {"OnTopOfTheSource", "POSI_DXY", {0, 0}, {0, 0}},
    {"ByPosition", "ALL_POS2", {-80, 10}, {-80, 10}},
    {"ByIndicatedPoint", "PTD_POSI", {60, 70}, {60, 70}},
};
INSTANTIATE_TEST_SUITE_P(A1TCVI, CopyPlacements, ::testing::ValuesIn(kCopyPlacements),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MoreViewKinds, ACopyFailingAtAnyHostCallLeavesNothingHalfMade) {
    int before = 0;
    expect_nothing_half_made(
        {"GMIKEY", "GMIMDQ", "GMIIND", "GICAXM", "GIRMAT", "GIERAS", "A10ROP", "A10MST", "A10CVD", "GIRVIE", "A10SMC",
         "GICDVI", "A10RST", "GIRIDE"},
        [&] {
            SetUp();
            // Gives the standard a known value of 0, which a failed copy must leave in place; the
            // shared check compares it before and after.
            setting("IAUTOID ", 0);
            host::dialogue::Field* f = host::dialogue::fields().by_key("PTD_POSI");
            f->point[0] = 100;
            f->point[1] = 0;
            put("VAR_UPDA", 1);
            // The marker point stands before, as the copy takes it away and puts it back.
            const int add = 2;
            int ier = 0;
            ASSERT_EQ(viewtest::routine<int (*)(const int*, int*)>("A1SG07")(&add, &ier), 0);
            before = elements();
        },
        "A1TCVI", &before);
}

// A turn in degrees and a flip as the plane definition holds them, and whether the position is
// picked in space. The field turned says whether the expected axes are rotated, which a nonzero
// turn alone does not decide.
struct PlaneCase {
    const char* name;
    double turn;
    int flip;
    bool in_space;
    int turned;  // 0 as defined, 1 turned by the angle
};

// The plane through (1, 2, 3) with axes X and Z, and the plane definition's areas.
class DefinedPlaneViews : public MoreViewKinds {
protected:
    // The plane through (1, 2, 3) with axes X and Z picked in "PLN_NEW1", the position (30, 40) in
    // the current view at scale 2, and the plane definition's areas.
    int make(double turn, int flip, bool in_space) {
        prepare(turn, flip, in_space);
        const int view = step("A1TCV3");
        // The level outlives the step, so it is switched off here; otherwise the next view made in
        // the same test would still be able to place its plane in space.
        host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", false);
        return view;
    }
    // Sets everything the step reads without running it, so that the failure sweeps can use it
    // too.
    void prepare(double turn, int flip, bool in_space) {
        const double a[3] = {1, 0, 0}, b[3] = {0, 0, 1};
        const int plane = viewtest::plane_element(a, b);
        auto& m = *host::model::slot(1);
        auto data = host::model::block(host::model::record(m, plane));
        // The plane's origin sits in words 0, 3 and 6 of its block, between the axis components.
        // They are written straight into the record, and the tests then expect (1, 2, 3) as the
        // view's plane origin.
        host::model::set_real(data[0], 1);
        host::model::set_real(data[3], 2);
        host::model::set_real(data[6], 3);
        host::dialogue::fields().by_key("PLN_NEW1")->element = plane;
        host::dialogue::fields().by_key(in_space ? "POS_SPCV" : "ALL_POSI")->element = draw_point(30, 40);
        if (in_space) {
            // The selection in space counts only with this level on. A caller that does not go
            // through make() has to switch it off again.
            host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", true);
            host::dialogue::fields().by_key("SELSPACE")->values = {host::dialogue::Value{host::dialogue::kInteger, 1, 0, ""}};
        }
        // Both areas start zeroed, so apart from the flip and the turn the plane definition is
        // empty.
        viewgen::PlaneWords words{};
        words.flip = flip;
        viewgen::PlaneVector vector{};
        vector.turn = turn;
        // A test may prepare more than once; the areas of the earlier round go before new ones are
        // written.
        drop_plane_areas();
        int ier = 0;
        const int wl = sizeof words, vl = sizeof vector;
        EXPECT_EQ(giawri(viewgen::kPlaneWordsArea, &wl, &words, &ier, 8), 0);
        EXPECT_EQ(giawri(viewgen::kPlaneVectorArea, &vl, &vector, &ier, 8), 0);
    }
    // The result of each deletion is not looked at, since an area may not exist yet.
    static void drop_plane_areas() {
        for (const char* a : {viewgen::kPlaneWordsArea, viewgen::kPlaneVectorArea}) {
            const host::Name8 n(a);
            int ier = 0;
            giadel(n.data(), &ier, n.size());
        }
        guerjo();
    }
    void TearDown() override {
        // The areas are dropped while the base fixture is still up, so one test's turn or flip
        // cannot reach the next.
        drop_plane_areas();
        MoreViewKinds::TearDown();
    }
};

class PlaneViews : public DefinedPlaneViews, public ::testing::WithParamInterface<PlaneCase> {};

// Makes a plain view first and uses its axes as the base, then applies the turn and the flip to
// them by hand. The position (30, 40) is in a view of scale 2, so both views stand at (60, 80).
TEST_P(PlaneViews, TakeTheDefinedPlaneTurnedAndFlipped) {
    const PlaneCase& c = GetParam();
    begin("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 2 0 0 0 -50 50 50 -50\n");
    const int plain = make(0.0, 0, false);
    ASSERT_NE(plain, 0);
    const Placed base = placed(plain);
    const int view = make(c.turn, c.flip, c.in_space);
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21022));
    const Placed d = placed(view);
    expect_vector(d.o, {1, 2, 3}, "origin");
    EXPECT_EQ(d.angle, 0.0);
    EXPECT_EQ(d.scale, 2.0);
    EXPECT_NEAR(d.origin[0], 60, 1e-12);
    EXPECT_NEAR(d.origin[1], 80, 1e-12);
    V3 u = base.u, v = base.v;
    // A view placed in space is compared with the picked plane's own axes X and Z; neither the
    // turn of 30 nor the flip of that case shows in them.
    if (c.in_space) u = {1, 0, 0}, v = {0, 0, 1};
    if (c.turned) {
        // The factor is pi / 180. A turn of 30 gives u' = 0.866 u + 0.5 v and v' = 0.866 v - 0.5
        // u.
        const double r = c.turn * 0.017453292519943295, cs = std::cos(r), sn = std::sin(r);
        for (std::size_t i = 0; i < 3; ++i) {
            // Both old components are kept first, because the new v still needs the u from before
            // the turn.
            const double ui = u[i], vi = v[i];
            u[i] = ui * cs + vi * sn;
            v[i] = vi * cs - ui * sn;
        }
    }
    // The flip reverses U and leaves V, so the view looks at the plane from its other side.
    if (c.flip && !c.in_space)
        for (double& x : u) x = -x;
    expect_vector(d.u, u, "u");
    expect_vector(d.v, v, "v");
}

TEST_P(PlaneViews, FailingAtAnyHostCallLeaveNothingHalfMade) {
    const PlaneCase& c = GetParam();
    int before = 0;
    expect_nothing_half_made(
        {"GMISEL", "RAVARO", "GMIQVA", "GIRTP3", "GICAXM", "GIRMAT", "GIERAS", "GIRCUR", "GIAREA", "GIRVIE", "GCDBPL",
         "GICBPE", "GICDVI", "GBUCOH", "A10RST", "A10MVI", "A10COM", "GIRIDE"},
        [&] {
            begin("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 2 0 0 0 -50 50 50 -50\nparam IAUTOUP int 1\n");
            prepare(c.turn, c.flip, c.in_space);
            const int add = 2;
            int ier = 0;
            ASSERT_EQ(viewtest::routine<int (*)(const int*, int*)>("A1SG07")(&add, &ier), 0);
            before = elements();
        },
        "A1TCV3", &before);
    // The in-space case switched the level on in its setup, and the sweep does not pass through
    // make(), which would have switched it off.
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", false);
}

// Without the functional level the selection in space is not looked at: the position comes from
// "ALL_POSI" and the axes are the defined plane's, turned; the plane is not placed anew.
TEST_F(DefinedPlaneViews, WithoutTheLevelTheSelectionInSpaceIsIgnored) {
    begin("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 2 0 0 0 -50 50 50 -50\n");
    const int plain = make(30.0, 0, false);
    ASSERT_NE(plain, 0);
    const Placed base = placed(plain);
    host::dialogue::fields().by_key("SELSPACE")->values = {host::dialogue::Value{host::dialogue::kInteger, 1, 0, ""}};
    // A position unlike the one in "ALL_POSI": had it been used, the view would stand at (-60,
    // -80) and not at (60, 80).
    host::dialogue::fields().by_key("POS_SPCV")->element = draw_point(-30, -40);
    // Recording starts after the first view, so the count below covers the second one alone. The
    // second make() leaves "SELSPACE" set, as prepare() fills it only for the in-space cases.
    host::journal::record(true);
    const int view = make(30.0, 0, false);
    ASSERT_NE(view, 0);
    EXPECT_EQ(host::journal::count("GICBPE"), 0);
    host::journal::reset();
    const Placed d = placed(view);
    expect_vector(d.u, base.u, "u");
    expect_vector(d.v, base.v, "v");
    EXPECT_NEAR(d.origin[0], 60, 1e-12);
    EXPECT_NEAR(d.origin[1], 80, 1e-12);
}

// The least turn that counts is 0.001 degrees as a single-precision number, 0.0010000000474974513.
// Just below it, 0.0009 degrees would move the axes by about 1.6e-5, far above the 1e-12
// tolerance, so the test would notice if it were applied.
const PlaneCase kPlaneCases[] = {
    {"AsDefined", 0.0, 0, false, 0},
    {"TurnBelowTheLeast", 0.0009, 0, false, 0},
    {"TurnAtTheLeast", 0.0010000000474974513, 0, false, 1},
    {"TurnedThirty", 30.0, 0, false, 1},
    {"Flipped", 0.0, 1, false, 0},
    {"PlacedInSpace", 30.0, 1, true, 0},
};
INSTANTIATE_TEST_SUITE_P(A1TCV3, PlaneViews, ::testing::ValuesIn(kPlaneCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The view of a plane through space elements: two lines, the lines and a point, or a point and a
// plane, placed at "ALL_POSI" in the current view at scale 2.
class SpaceElementViews : public DefinedPlaneViews {
protected:
    // The current view has scale 2 here, so the position (30, 40) puts a new view at (60, 80).
    void SetUp() override { begin("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 2 0 0 0 -50 50 50 -50\n"); }
    static int space_line(V3 a, V3 b) {
        int e = 0;
        EXPECT_EQ(host::model::make_line(*host::model::slot(1), a.data(), 1, b.data(), 1, &e), 0);
        return e;
    }
    static int space_point(V3 p) {
        int e = 0;
        EXPECT_EQ(host::model::make_point(*host::model::slot(1), p.data(), &e), 0);
        return e;
    }
    // The element number goes into the field twice, as its element and as its value.
    // NoPlaneMakesNoView takes a pick back by clearing the values.
    static void pick(const char* key, int element) {
        host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        f->element = element;
        f->values = {host::dialogue::Value{host::dialogue::kInteger, element, 0, ""}};
    }
    // Replaces the whole list, so that a second call does not leave six values in the field.
    static void reals(const char* key, V3 v) {
        auto& values = host::dialogue::fields().by_key(key)->values;
        values.clear();
        for (double x : v) values.push_back(host::dialogue::Value{host::dialogue::kReal, 0, x, ""});
    }
    // Hides the make() of the base class, which runs another step; that one has to be called with
    // its class name.
    int make() {
        host::dialogue::fields().by_key("ALL_POSI")->element = draw_point(30, 40);
        return step("A1TCV6");
    }
};

// The three flags say which optional fields are filled; a direction or point whose flag is off is
// left empty and not entered.
struct LinesCase {
    const char* name;
    bool point, screen, selection;
    V3 screen_dir, selection_point;
    V3 o, u, v;
};

class LinesViews : public SpaceElementViews, public ::testing::WithParamInterface<LinesCase> {
protected:
    void SetUp() override { SpaceElementViews::SetUp(); }
};

// The first line along X from the origin, the second along Y through (5, 0, 0).
TEST_P(LinesViews, TakeTheirPlaneThroughTheMeetingPointOrThePoint) {
    const LinesCase& c = GetParam();
    pick("PRM_LN1", space_line({0, 0, 0}, {10, 0, 0}));
    pick("PRM_LN2", space_line({5, -5, 0}, {5, 5, 0}));
    if (c.point) pick("PRM_PTS", space_point({7, 8, 9}));
    if (c.screen) reals("PRM_SCR", c.screen_dir);
    if (c.selection) reals("PRM_SEL", c.selection_point);
    const int view = make();
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21022));
    const Placed d = placed(view);
    expect_vector(d.o, c.o, "origin");
    expect_vector(d.u, c.u, "u");
    expect_vector(d.v, c.v, "v");
    EXPECT_EQ(d.angle, 0.0);
    EXPECT_EQ(d.scale, 2.0);
    EXPECT_NEAR(d.origin[0], 60, 1e-12);
    EXPECT_NEAR(d.origin[1], 80, 1e-12);
}

// U runs along the first line towards the selected point: x = 8 lies past the meeting at 5 and
// gives +X, x = -3 lies before it and gives -X. V is then chosen so that U x V points along the
// screen direction: with (0, 0, -1), U = +X needs V = -Y, and U = -X needs V = +Y.
const LinesCase kLinesCases[] = {
    {"Crossing", false, false, false, {}, {}, {5, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    {"SeenFromTheScreenSide", false, true, false, {0, 0, 1}, {}, {5, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    {"SeenFromBehind", false, true, false, {0, 0, -1}, {}, {5, 0, 0}, {1, 0, 0}, {0, -1, 0}},
    {"SelectedBeforeTheMeeting", false, true, true, {0, 0, -1}, {-3, 0, 0}, {5, 0, 0}, {-1, 0, 0}, {0, 1, 0}},
    {"SelectedAfterTheMeeting", false, true, true, {0, 0, 1}, {8, 1, 0}, {5, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    {"AtThePoint", true, false, false, {}, {}, {7, 8, 9}, {1, 0, 0}, {0, 1, 0}},
};
INSTANTIATE_TEST_SUITE_P(A1TCV6, LinesViews, ::testing::ValuesIn(kLinesCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A point and a plane give the plane's axes as the defined plane's view has them, turned by the
// plane definition, with the point as origin.
TEST_F(SpaceElementViews, APointAndAPlaneTakeThePlanesAxesAtThePoint) {
    const int defined = DefinedPlaneViews::make(30.0, 1, false);
    ASSERT_NE(defined, 0);
    const Placed base = placed(defined);
    // Sets up the plane and its definition anew with the same turn and flip, so the axes can be
    // compared with those of the first view.
    prepare(30.0, 1, false);
    pick("PRM_PLN", host::dialogue::fields().by_key("PLN_NEW1")->element);
    pick("PRM_PTS", space_point({4, 5, 6}));
    const int view = make();
    ASSERT_NE(view, 0);
    const Placed d = placed(view);
    expect_vector(d.o, {4, 5, 6}, "origin");
    expect_vector(d.u, base.u, "u");
    expect_vector(d.v, base.v, "v");
}

// Parallel lines meet nowhere, and one line alone or a point alone gives no plane: no view is
// made and the refusal is shown.
TEST_F(SpaceElementViews, NoPlaneMakesNoView) {
    const auto before = views().size();
    pick("PRM_LN1", space_line({0, 0, 0}, {10, 0, 0}));
    pick("PRM_LN2", space_line({0, 5, 0}, {10, 5, 0}));
    // A refusal is no error of the call: step() still expects a return and an answer of 0, and it
    // is the message and the unchanged number of views that tell.
    EXPECT_EQ(make(), 0);
    EXPECT_TRUE(reported(9708));
    EXPECT_EQ(views().size(), before);
    // Takes the second line back while the first stays picked, so the next attempt has one line
    // and a point.
    host::dialogue::fields().by_key("PRM_LN2")->values.clear();
    pick("PRM_PTS", space_point({1, 1, 1}));
    EXPECT_EQ(make(), 0);
    EXPECT_TRUE(reported(9708));
    EXPECT_EQ(views().size(), before);
}

TEST_F(SpaceElementViews, FailingAtAnyHostCallLeavesNothingHalfMade) {
    int before = 0;
    expect_nothing_half_made(
        {"GMIQVA", "GMISEL", "GMIKEY", "YNOALI", "GICAXM", "GIRMAT", "GIRCUR", "GIRVIE", "GCDBPL", "GICBPE", "GICDVI",
         "GBUCOH", "A10RST", "GIRIDE"},
        [&] {
            SetUp();
            pick("PRM_LN1", space_line({0, 0, 0}, {10, 0, 0}));
            pick("PRM_LN2", space_line({5, -5, 0}, {5, 5, 0}));
            reals("PRM_SCR", {0, 0, 1});
            reals("PRM_SEL", {8, 1, 0});
            // Entered directly, since make() would run the step before the sweep does.
            host::dialogue::fields().by_key("ALL_POSI")->element = draw_point(30, 40);
            before = elements();
        },
        "A1TCV6", &before);
}

}  // namespace

namespace {

// A point and a plane, and the screen's turn of the two lines: a failure at any host call of
// theirs leaves nothing half made either.
TEST_F(SpaceElementViews, FailingInThePlaneOrTheScreensTurnLeavesNothingHalfMade) {
    int before = 0;
    expect_nothing_half_made(
        {"GMIQVA", "GMISEL", "GIRMAT", "GICAXM", "GIRTOL", "GIAREA", "GCDBPL", "GICBPE", "GICDVI"},
        [&] {
            SetUp();
            prepare(30.0, 1, false);
            pick("PRM_PLN", host::dialogue::fields().by_key("PLN_NEW1")->element);
            pick("PRM_PTS", space_point({4, 5, 6}));
            host::dialogue::fields().by_key("ALL_POSI")->element = draw_point(30, 40);
            before = elements();
        },
        "A1TCV6", &before);
    expect_nothing_half_made(
        {"GIRCSA"},
        [&] {
            SetUp();
            pick("PRM_LN1", space_line({0, 0, 0}, {10, 0, 0}));
            pick("PRM_LN2", space_line({5, -5, 0}, {5, 5, 0}));
            reals("PRM_SCR", {0, 0, 1});
            host::dialogue::fields().by_key("ALL_POSI")->element = draw_point(30, 40);
            before = elements();
        },
        "A1TCV6", &before);
}

}  // namespace
