// The projection view step through the dialogue monitor: the new view's plane, placement and
// drawing, its messages, a failure at each host call, and the deletion steps.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "host/drafting/internal.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;

// A box 10 x 20 x 30 of twelve lines and a circle of radius 5 about the origin in the XY plane; the
// defining view shows the XY plane at scale 1, angle 0, origin (0, 0).
const char* const kModelText =
    "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n"
    "line 0 0 0 10 0 0\nline 0 20 0 10 20 0\nline 0 0 30 10 0 30\nline 0 20 30 10 20 30\n"
    "line 0 0 0 0 20 0\nline 10 0 0 10 20 0\nline 0 0 30 0 20 30\nline 10 0 30 10 20 30\n"
    "line 0 0 0 0 0 30\nline 10 0 0 10 0 30\nline 0 20 0 0 20 30\nline 10 20 0 10 20 30\n"
    "circle 0 1 0 0 0 1 0 0 0 0 0 0 5 0 360\n";

class ProjectionView : public viewtest::ViewTest {
protected:
    void SetUp() override { begin(kModelText); }
    void begin(const std::string& text) {
        start(text, {});
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        const host::dialogue::Program* p = host::dialogue::program("VIEWGEN");
        host::dialogue::open_segment(*p, 0);
        host::dialogue::open_segment(*p, p->segment_named("VIEW"));
        defining_ = views().at(0);
        put("VAR_VIEW", defining_);
        put("IND_NEC", 1);
        put("DAT_NEC", 20261228);
        put("IDENT_ST", std::string("A"));
    }
    // The user's point beside the defining view, in its coordinates, and the quadrant.
    int create(double x, double y, int quadrant) {
        host::dialogue::Field* f = host::dialogue::fields().by_key("PTD_INDI");
        f->point[0] = x;
        f->point[1] = y;
        put("QUA_INDI", quadrant);
        messages_.clear();
        int answer = -1, ier = 0;
        EXPECT_EQ(host::dialogue::call_step("VIEWGEN", "A1TCVP", &answer, &ier), 0) << ier;
        EXPECT_EQ(answer, 0);
        return has("VUE_CREE") ? get("VUE_CREE") : 0;
    }
    bool reported(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    int elements() const {
        const auto& m = *host::model::slot(1);
        int n = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) ++n;
        return n;
    }
    int defining_ = 0;
};

struct Side {
    const char* name;
    int quadrant, convention;
    double point[2];
    std::array<double, 3> u, v;
    double target[2];
};

class Sides : public ProjectionView, public ::testing::WithParamInterface<Side> {};

TEST_P(Sides, GiveTheAxesAndPlaceOfTheNewView) {
    const Side& c = GetParam();
    setting("ISOANSI ", c.convention);
    const int view = create(c.point[0], c.point[1], c.quadrant);
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21022));
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0, ier = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    ASSERT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame,
                     &flag, &ier), 0);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_NEAR(origin[0], c.target[0], 1e-12);
    EXPECT_NEAR(origin[1], c.target[1], 1e-12);
    // The frame the host gave follows the origin.
    EXPECT_NEAR((frame[0] + frame[1]) / 2, c.target[0], 1e-9);
    EXPECT_NEAR((frame[2] + frame[3]) / 2, c.target[1], 1e-9);
    double o[3], u[3], v[3];
    ASSERT_EQ(gcrbpl(&kModel, &plane, o, u, v, &ier), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o[i], 0.0);
        EXPECT_EQ(u[i], c.u[std::size_t(i)]) << i;
        EXPECT_EQ(v[i], c.v[std::size_t(i)]) << i;
    }
    // The defining view is current again.
    int cur[6] = {};
    gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier);
    EXPECT_EQ(cur[4], defining_);
}

// Seen from the left when placed on the right in the first-angle convention, and so on.
const Side kSides[] = {
    {"RightFirstAngle", 1, 0, {40, 7}, {0, 0, 1}, {0, 1, 0}, {40, 0}},
    {"RightThirdAngle", 1, 1, {40, 7}, {0, 0, -1}, {0, 1, 0}, {40, 0}},
    {"LeftFirstAngle", 3, 0, {-40, 7}, {0, 0, -1}, {0, 1, 0}, {-40, 0}},
    {"LeftThirdAngle", 3, 1, {-40, 7}, {0, 0, 1}, {0, 1, 0}, {-40, 0}},
    {"AboveFirstAngle", 2, 0, {3, 60}, {1, 0, 0}, {0, 0, 1}, {0, 60}},
    {"AboveThirdAngle", 2, 1, {3, 60}, {1, 0, 0}, {0, 0, -1}, {0, 60}},
    {"BelowFirstAngle", 4, 0, {3, -60}, {1, 0, 0}, {0, 0, -1}, {0, -60}},
    {"BelowThirdAngle", 4, 1, {3, -60}, {1, 0, 0}, {0, 0, 1}, {0, -60}},
    {"OnTheReferencePoint", 1, 0, {0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0}},
};
INSTANTIATE_TEST_SUITE_P(A1TCVP, Sides, ::testing::ValuesIn(kSides),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ProjectionView, AComputedViewIsTheProjectionOfTheModel) {
    setting("IAUTOUP ", 1);
    const int view = create(100, 0, 1);
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21023));
    std::vector<int> made;
    ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(1), view, &made));
    // Seen along X: the box's edges along X shrink to nothing, the others give its 30 x 20 outline
    // at (100, 0); the circle becomes its diameter on Z = 0. The drawing lies on the view's plane
    // (O 0, U along Z, V along Y), which gives it back in space.
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    int lines = 0;
    for (int e : made) {
        if (!host::model::is_kind(*host::model::slot(1), e, host::model::kind::kDrawLine, 0)) continue;
        ++lines;
        for (const auto& p : viewtest::drawn(view, e)) {
            xmin = std::min(xmin, p[2]);
            xmax = std::max(xmax, p[2]);
            ymin = std::min(ymin, p[1]);
            ymax = std::max(ymax, p[1]);
            EXPECT_EQ(p[0], 0.0);
        }
    }
    EXPECT_GE(lines, 9);
    EXPECT_NEAR(xmin, 100, 1e-9);  // the origin, T = (100, 0)
    EXPECT_NEAR(xmax, 130, 1e-9);
    EXPECT_NEAR(ymin, -5, 1e-9);
    EXPECT_NEAR(ymax, 20, 1e-9);
    // Its drafting elements are linked to the box and circle they were made from.
    int source = 0, from_view = 0, ier = 0;
    ASSERT_EQ(a10lss(&kModel, &made.back(), &source, &from_view, &ier), 0);
    EXPECT_EQ(from_view, view);
    EXPECT_NE(source, 0);
    EXPECT_TRUE(has("VAR_POIN"));
}

// The draft with its new computed view goes into a library of the build, from which the exchange
// module writes it as a DXF file (the ctest that follows this one).
TEST_F(ProjectionView, TheDraftWithItsNewViewIsWrittenToItsLibrary) {
    setting("IAUTOUP ", 1);
    ASSERT_NE(create(100, 0, 1), 0);
    std::filesystem::create_directories(kProjectionLibrary);
    ::setenv("VELKA_LIBRARIES", (std::string("VGNVIEW=") + kProjectionLibrary).c_str(), 1);
    char ddn[8];
    int info = 0, ier = 0;
    ASSERT_EQ(gifddn("MODEL   ", "VGNVIEW", ddn, &info, &ier, 8, 7, 8), 0) << ier;
    std::string name(80, ' ');
    name.replace(0, 8, "PROJVIEW");
    const int one = 1;
    ASSERT_EQ(gimwri(&kModel, ddn, name.data(), &one, &one, &ier, 8, 80), 0) << ier;
}

TEST_F(ProjectionView, WithoutAutomaticUpdateTheViewWaitsForItsComputation) {
    const int view = create(100, 0, 1);
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21022));
    std::vector<int> made;
    ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(1), view, &made));
    EXPECT_TRUE(made.empty());
    int mark = 0, ier = 0;
    a10rlu(&kModel, &view, &mark, &ier);
    EXPECT_EQ(mark, 1);
}

TEST_F(ProjectionView, ATurnedDefiningViewTurnsTheAxes) {
    begin("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 90 0 0 -50 50 50 -50\nline 0 0 0 1 0 0\n");
    const int view = create(40, 0, 2);
    ASSERT_NE(view, 0);
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0, ier = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame, &flag, &ier);
    double o[3], u[3], v[3];
    gcrbpl(&kModel, &plane, o, u, v, &ier);
    // At 90 degrees U' = -V and V' = U; above the view in the first angle: new U = U', new V = N.
    const double expected_u[3] = {0, -1, 0}, expected_v[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(u[i], expected_u[i], 1e-15);
        EXPECT_NEAR(v[i], expected_v[i], 1e-15);
    }
}

TEST_F(ProjectionView, NoRowOfTheTableIsError21008AndMakesNoView) {
    const auto before = views();
    for (const auto& [quadrant, convention] : {std::pair{5, 0}, std::pair{1, 2}, std::pair{0, 1}}) {
        setting("ISOANSI ", convention);
        const int count = elements();
        EXPECT_EQ(create(40, 0, quadrant), 0);
        EXPECT_TRUE(reported(21008)) << quadrant << " " << convention;
        EXPECT_EQ(views(), before);
        EXPECT_EQ(elements(), count);
    }
}

// A point that places the new view nowhere (not a number, or so far that its place overflows)
// is refused by the host when the view is defined: no view, nothing left.
TEST_F(ProjectionView, AnIndicatedPointThatGivesNoPlaceMakesNoView) {
    const auto before = views();
    for (const double x : {std::nan(""), HUGE_VAL, 1.7e308}) {
        const int count = elements();
        EXPECT_EQ(create(x, 0, 1), 0) << x;
        EXPECT_FALSE(reported(21022)) << x;
        EXPECT_FALSE(messages_.empty()) << x;
        EXPECT_EQ(views(), before) << x;
        EXPECT_EQ(elements(), count) << x;
    }
}

// Every host call the step makes, failed in turn: the step ends with that failure reported and no
// half-made view, or it succeeds when the failing call was one whose failure it ignores.
TEST_F(ProjectionView, AFailureAtAnyHostCallLeavesNoHalfMadeView) {
    // Computed at once, with an identification text, a pending automatic identifier and the
    // marker point of the defining view shown, so that every part of the course is reached.
    auto dress = [] {
        setting("IAUTOUP ", 1);
        setting("IIDENTP ", 1);
        setting("IAUTOID ", 1);
        put("RG1VALU1", std::string("B"));
        int ier = 0;
        const int show = 2;
        using Sg07 = int (*)(const int*, int*);
        ASSERT_EQ(viewtest::routine<Sg07>("A1SG07")(&show, &ier), 0);
    };
    dress();
    host::journal::record(true);
    ASSERT_NE(create(40, 0, 1), 0);
    std::vector<std::string> calls;
    // The monitor's own entry for the step is not a host call of the step.
    for (const auto& c : host::journal::calls())
        if (c.routine != "STEP") calls.push_back(c.routine);
    host::journal::reset();
    ASSERT_GT(calls.size(), 20u);
    std::map<std::string, int> seen;
    for (const std::string& routine : calls) {
        const int nth = ++seen[routine];
        begin(kModelText);
        dress();
        const auto before = views();
        const int count = elements();
        host::journal::fail(routine, 7001, nth);
        const std::string where = routine + " #" + std::to_string(nth);
        SCOPED_TRACE(where);
        const int view = create(40, 0, 1);
        host::journal::reset();
        if (reported(7001)) {
            EXPECT_EQ(view, 0) << where;
            EXPECT_EQ(views(), before) << where;
            // The marker point is shown again, as a new element.
            EXPECT_TRUE(has("VAR_POIN")) << where;
            EXPECT_NE(host::model::record(*host::model::slot(1), get("VAR_POIN")), nullptr) << where;
            EXPECT_EQ(elements(), count) << where;
            // The identifier the failed view would have taken is still there for the next one.
            int pending = 0, ier = 0;
            a10rst(&kModel, "IAUTOID ", &pending, &ier, 8, 4);
            EXPECT_EQ(pending, 1) << where;
            // The current background plane, on which drafting elements are made, is one that is.
            int plane = 0;
            girbpl(&kModel, &plane, &ier);
            EXPECT_NE(host::model::record(*host::model::slot(1), plane), nullptr) << where;
        } else {
            EXPECT_TRUE(reported(21023)) << where;
            EXPECT_EQ(views().size(), before.size() + 1) << where;
        }
    }
}

// The stand-in's drawing of a view holds at most 4,096 elements: a view that would hold more is
// refused whole, one that holds exactly that many is drawn whole.
TEST_F(ProjectionView, AViewOfTooManyElementsIsRefusedWhole) {
    for (const int lines : {4096, 4097}) {
        // Seen along X each line is a segment of length 1 inside the new view's frame.
        std::string text = "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n";
        for (int i = 0; i < lines; ++i) {
            const std::string y = std::to_string(-40.0 + i * 0.01);
            text += "line 0 " + y + " 0 0 " + y + " 1\n";
        }
        begin(text);
        setting("IAUTOUP ", 1);
        const auto before = views();
        const int count = elements();
        const int view = create(100, 0, 1);
        if (lines == 4096) {
            ASSERT_NE(view, 0);
            EXPECT_TRUE(reported(21023));
            std::vector<int> made;
            ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(1), view, &made));
            EXPECT_EQ(made.size(), 4096u);
        } else {
            EXPECT_EQ(view, 0);
            EXPECT_FALSE(reported(21023));
            EXPECT_FALSE(messages_.empty());
            EXPECT_EQ(views(), before);
            EXPECT_EQ(elements(), count + (has("VAR_POIN") ? 1 : 0));
        }
    }
}

TEST_F(ProjectionView, DeletionStepsRemoveAViewItsTextAndItsCallout) {
    setting("IIDENTP ", 1);
    const int view = create(40, 0, 1);
    ASSERT_NE(view, 0);
    int flag = 0, values[3] = {}, ier = 0;
    ASSERT_EQ(a10rtx(&kModel, &view, &flag, values, &ier), 0);
    ASSERT_EQ(flag, 1);
    put("VAR_VIEW", view);
    int answer = -1;
    ASSERT_EQ(host::dialogue::call_step("VIEWGEN", "A1TDT0", &answer, &ier), 0);
    a10rtx(&kModel, &view, &flag, values, &ier);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(host::dialogue::call_step("VIEWGEN", "A1TDC0", &answer, &ier), 0);
    messages_.clear();
    ASSERT_EQ(host::dialogue::call_step("VIEWGEN", "A1TDV0", &answer, &ier), 0);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(reported(21005));
    EXPECT_EQ(views(), std::vector<int>{defining_});
    // A view that no longer is: the host's refusal is reported, nothing else goes.
    messages_.clear();
    ASSERT_EQ(host::dialogue::call_step("VIEWGEN", "A1TDV0", &answer, &ier), 0);
    EXPECT_FALSE(reported(21005));
    EXPECT_FALSE(messages_.empty());
    EXPECT_EQ(views(), std::vector<int>{defining_});
}

TEST_F(ProjectionView, ARefusedAssociatedDeletionRaisesDelKo) {
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", true);
    host::journal::fail("A10DVI", 5071);
    int answer = -1, ier = 0;
    ASSERT_EQ(host::dialogue::call_step("VIEWGEN", "A1TDV0", &answer, &ier), 0);
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", false);
    EXPECT_TRUE(reported(21173));
    EXPECT_FALSE(reported(21005));
    EXPECT_EQ(host::dialogue::fields().by_key("DEL_KO")->events, 1);
    EXPECT_EQ(views(), std::vector<int>{defining_});
}

}  // namespace
