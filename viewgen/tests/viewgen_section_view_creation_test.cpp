// The section view from a reference line on the fixture's box and circle: the new view's plane
// from the arrow's side, its angle, placement and cut; its computed drawing, which holds only what
// lies beyond the cut; a missing direction; and a host failure at each call, which leaves no
// view behind.
#include <algorithm>
#include <array>
#include <cmath>

#include "host/drafting/internal.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using RV3 = std::array<double, 3>;
namespace hd = host::dialogue;

const char* const kReferenceModel =
    "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n"
    "line 0 0 0 10 0 0\nline 0 20 0 10 20 0\nline 0 0 30 10 0 30\nline 0 20 30 10 20 30\n"
    "line 0 0 0 0 20 0\nline 10 0 0 10 20 0\nline 0 0 30 0 20 30\nline 10 0 30 10 20 30\n"
    "line 0 0 0 0 0 30\nline 10 0 0 10 0 30\nline 0 20 0 0 20 30\nline 10 20 0 10 20 30\n"
    "circle 0 1 0 0 0 1 0 0 0 0 0 0 5 0 360\n";

class ReferenceLineView : public viewtest::ViewTest {
protected:
    void SetUp() override { begin(); }
    void begin() {
        start(kReferenceModel, {});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        const hd::Program* p = hd::program("VIEWGEN");
        hd::open_segment(*p, 0);
        hd::open_segment(*p, p->segment_named("VIEW"));
        auto& store = hd::fields();
        if (!store.by_key("INFO_ELT"))
            store.declare("INFO_ELT", 5,
                          {hd::kInteger, hd::kInteger, hd::kInteger, hd::kInteger, hd::kReal, hd::kReal, hd::kReal,
                           hd::kReal, hd::kReal});
        if (!store.by_key("LIST_ELT")) store.declare("LIST_ELT", 5, {hd::kInteger});
        store.enter(5);
        defining_ = views().at(0);
        put("VAR_VIEW", defining_);
        put("CAS_COUP", 0);
        put("CAS_SECT", 1);
        put("IND_NEC", 1);
        put("DAT_NEC", 20261228);
        put("IDENT_ST", std::string("A"));
    }
    static void reals(const char* key, std::initializer_list<double> v) {
        auto& f = hd::fields().by_key(key)->values;
        f.clear();
        for (double x : v) f.push_back(hd::Value{hd::kReal, 0, x, ""});
    }
    // The indicated path of the cut: points given on lines, no steps.
    static void indicate(const std::vector<std::array<double, 2>>& at) {
        auto& values = hd::fields().by_key("INFO_ELT")->values;
        values.clear();
        for (const auto& p : at) {
            for (int v : {0, 1, 0, 0}) values.push_back({hd::kInteger, v, 0, ""});
            for (double r : {p[0], p[1], 1.0, 0.0, 0.0}) values.push_back({hd::kReal, 0, r, ""});
        }
        hd::fields().by_key("INFO_ELT")->pointer = 1;
    }
    // The user's position for the new view, a drafting point of the defining view.
    void position(double x, double y) {
        int ier = 0, e = 0;
        const double p[2] = {x, y};
        gicvie(&kModel, &defining_, &ier);
        ASSERT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        hd::fields().by_key("ALL_POSI")->element = e;
    }
    // A cut of the given directions along the indicated path, the view placed at (100, 50).
    void define(const std::array<double, 2>& reference, const std::array<double, 2>& arrow,
                const std::vector<std::array<double, 2>>& path) {
        reals("REFERNCE", {reference[0], reference[1]});
        reals("AROW_DIR", {arrow[0], arrow[1]});
        indicate(path);
        position(100, 50);
    }
    // Runs the step of the cut (case 0) or the section (case 1); the new view, 0 for none.
    int create(const char* case_key) {
        messages_.clear();
        const auto before = views().size();
        using Step = int (*)(const int*);
        Step step = viewtest::step_address<Step>("A1TCVC");
        EXPECT_NE(step, nullptr);
        if (!step) return 0;
        const int case_id = id(case_key);
        EXPECT_EQ(step(&case_id), 0);
        const auto now = views();
        return now.size() > before ? now.back() : 0;
    }
    long times_reported(int number) const {
        return std::count_if(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    bool reported(int number) const { return times_reported(number) > 0; }
    // The elements of the model but the marker point and the drafting settings the steps write.
    static int elements() {
        const auto& m = *host::model::slot(1);
        const int marker = has("VAR_POIN") ? get("VAR_POIN") : 0;
        int n = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0))
            if (e != marker && !host::model::is_kind(m, e, host::model::kind::kParameter, 0)) ++n;
        return n;
    }
    int defining_ = 0;
};

struct SectionViewPlacement {
    int plane = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    RV3 o{}, u{}, v{};
};

SectionViewPlacement placement_of(int view) {
    SectionViewPlacement d;
    int draft = 0, ws = 0, filter = 0, axis = 0, mirror = 0, flag = 0, ier = 0;
    EXPECT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &d.plane, &axis, &d.scale, &mirror, &d.angle, d.origin,
                     d.frame, &flag, &ier), 0);
    EXPECT_EQ(gcrbpl(&kModel, &d.plane, d.o.data(), d.u.data(), d.v.data(), &ier), 0);
    return d;
}

void expect_section_axis(const RV3& got, const RV3& want, const char* what) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " " << i;
}

TEST_F(ReferenceLineView, TheArrowsSideGivesThePlaneAndTheAngleOfTheView) {
    struct Case {
        std::array<double, 2> reference, arrow;
        std::vector<std::array<double, 2>> path;
        RV3 u, v, o;
        double angle;
    };
    const Case cases[] = {
        // Along y at x = 5, seen towards +x: -U as viewing direction, the angle 180 taken as 0.
        {{0, 1}, {1, 0}, {{5, -20}, {5, 20}}, {0, 0, 1}, {0, 1, 0}, {5, 0, 0}, 0},
        // A reference off the axis by less than its unit is put on the axis.
        {{0.2, 1}, {1, 0}, {{5, -20}, {5, 20}}, {0, 0, 1}, {0, 1, 0}, {5, 0, 0}, 0},
        // Seen towards -x: the arrow itself, at 180 degrees.
        {{0, 1}, {-1, 0}, {{5, -20}, {5, 20}}, {0, 0, -1}, {0, 1, 0}, {5, 0, 0}, 0},
        // Along x at y = 10, seen towards +y: 90 degrees, less the quarter turn.
        {{1, 0}, {0, 1}, {{-20, 10}, {20, 10}}, {1, 0, 0}, {0, 0, 1}, {0, 10, 0}, 0},
        // Seen towards -y: the arrow reversed to (0, 1), the view's second axis down.
        {{1, 0}, {0, -1}, {{-20, 10}, {20, 10}}, {1, 0, 0}, {0, 0, -1}, {0, 10, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reference " << c.reference[0] << "," << c.reference[1] << " arrow "
                                        << c.arrow[0] << "," << c.arrow[1]);
        begin();
        define(c.reference, c.arrow, c.path);
        const int view = create("CAS_SECT");
        ASSERT_NE(view, 0);
        EXPECT_TRUE(reported(21022));
        const SectionViewPlacement d = placement_of(view);
        expect_section_axis(d.u, c.u, "U");
        expect_section_axis(d.v, c.v, "V");
        expect_section_axis(d.o, c.o, "origin");
        EXPECT_NEAR(d.angle, c.angle, 1e-12);
        EXPECT_EQ(d.scale, 1.0);
        EXPECT_EQ(d.origin[0], 100.0);
        EXPECT_EQ(d.origin[1], 50.0);
        // The frame the new view was given, moved with it to its origin.
        EXPECT_EQ(d.frame[0] + d.frame[1], 200.0);
        EXPECT_EQ(d.frame[2] + d.frame[3], 100.0);
        EXPECT_LT(d.frame[0], d.frame[1]);
        int how[4] = {}, ier = 0;
        ASSERT_EQ(a10rop(&kModel, &view, how, &ier), 0);
        EXPECT_EQ(how[1], 3001);
        // The defining view is current again; the cut's definition is emptied.
        int cur[6] = {};
        gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier);
        EXPECT_EQ(cur[4], defining_);
        EXPECT_FALSE(has("REFERNCE"));
        EXPECT_FALSE(has("AROW_DIR"));
    }
}

// An oblique arrow keeps the view turned by its angle less the quarter turn.
TEST_F(ReferenceLineView, AnObliqueArrowTurnsTheView) {
    define({0.8, -0.6}, {0.6, 0.8}, {{0, 10}, {8, 4}});
    const int view = create("CAS_COUP");
    ASSERT_NE(view, 0);
    const SectionViewPlacement d = placement_of(view);
    expect_section_axis(d.u, {0.8, -0.6, 0}, "U");
    expect_section_axis(d.v, {0, 0, 1}, "V");
    EXPECT_NEAR(d.angle, std::atan2(0.8, 0.6) * 180.0 / M_PI - 90.0, 1e-12);
    int how[4] = {}, ier = 0;
    ASSERT_EQ(a10rop(&kModel, &view, how, &ier), 0);
    EXPECT_EQ(how[1], 3011);
}

// The cut y = 10 seen towards +y: the box's far face y = 20 and the four crossings of its edges
// along y; the circle, which lies before the cut, is not drawn.
TEST_F(ReferenceLineView, TheComputedViewShowsOnlyWhatLiesBeyondTheCut) {
    setting("IAUTOUP ", 1);
    define({1, 0}, {0, 1}, {{-20, 10}, {20, 10}});
    const int view = create("CAS_SECT");
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21023));
    const SectionViewPlacement d = placement_of(view);
    std::vector<int> made;
    ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(1), view, &made));
    int lines = 0, points = 0;
    const auto& m = *host::model::slot(1);
    for (int e : made) {
        (host::model::is_kind(m, e, host::model::kind::kDrawLine, 0) ? lines : points) += 1;
        for (const auto& p : viewtest::drawn(view, e)) {
            // Back on the draft: the view's origin plus the point's coordinates on its plane.
            const RV3 q{p[0] - d.o[0], p[1] - d.o[1], p[2] - d.o[2]};
            const double x = q[0] * d.u[0] + q[1] * d.u[1] + q[2] * d.u[2];
            const double y = q[0] * d.v[0] + q[1] * d.v[1] + q[2] * d.v[2];
            EXPECT_GE(x, 100.0 - 1e-9);
            EXPECT_LE(x, 110.0 + 1e-9);
            EXPECT_GE(y, 50.0 - 1e-9);
            EXPECT_LE(y, 80.0 + 1e-9);
        }
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(points, 4);
    int indicator = -1, date = 0, ier = 0;
    ASSERT_EQ(a10rvi(&kModel, &view, &indicator, &date, &ier), 0);
    EXPECT_EQ(indicator, 0);
    EXPECT_EQ(date, 20261228);
}

// A position between the end arrows of the section profile goes onto the line of the cut through
// the view's origin; one beyond them stays where it was given.
TEST_F(ReferenceLineView, APositionBetweenTheProfilesArrowsGoesOntoTheCutsLine) {
    struct Case {
        double x, y, origin_x, origin_y;
    };
    const Case cases[] = {{5, 60, 5, 0}, {-12, -40, -12, 0}, {30, 60, 30, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        begin();
        define({1, 0}, {0, 1}, {{-20, 10}, {20, 10}});
        // The end arrows at (-20, 10) and (20, 10), across the cut: drafting circles whose centre
        // and radius stand for an arrow's point and angle.
        int stack = 0, ier = 0, at = 0;
        const int size = 4;
        ASSERT_EQ(gusini(&size, &stack, &ier), 0);
        const double a[2] = {-20, 10}, b[2] = {20, 10}, angle = M_PI / 2, zero = 0, full = 360;
        for (const double* p : {a, b}) {
            int e = 0;
            ASSERT_EQ(gidcir(&kModel, p, &angle, &zero, &full, &e, &ier), 0);
            host::push_handle(stack, e, &ier, &at);
        }
        put("PROF_PIL", stack);
        position(c.x, c.y);
        const int view = create("CAS_SECT");
        ASSERT_NE(view, 0);
        const SectionViewPlacement d = placement_of(view);
        EXPECT_EQ(d.origin[0], c.origin_x);
        EXPECT_EQ(d.origin[1], c.origin_y);
        gusend(&stack, &ier);
    }
}

TEST_F(ReferenceLineView, AMissingDirectionMakesNoView) {
    for (const char* missing : {"REFERNCE", "AROW_DIR"}) {
        SCOPED_TRACE(missing);
        begin();
        define({0, 1}, {1, 0}, {{5, -20}, {5, 20}});
        hd::fields().by_key(missing)->values.clear();
        const int before = elements();
        EXPECT_EQ(create("CAS_SECT"), 0);
        EXPECT_TRUE(reported(9708));
        EXPECT_EQ(elements(), before);
    }
}

// A position that names no element is refused where it is read, and reported once.
TEST_F(ReferenceLineView, APositionOfNoElementIsReportedOnce) {
    define({1, 0}, {0, 1}, {{-20, 10}, {20, 10}});
    hd::fields().by_key("ALL_POSI")->element = 0;
    const int before = elements();
    EXPECT_EQ(create("CAS_SECT"), 0);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(elements(), before);
}

TEST_F(ReferenceLineView, AFailureAtAnyHostCallLeavesNoViewBehindAndIsReportedOnce) {
    int before = 0;
    viewtest::sweep(
        {"GMIKEY", "GMIQVA", "GICAXM", "GIRVIE", "GCRBPL", "GIRMAT", "GIDPT", "GIERAS", "GICTMM", "GCDBPL",
         "GICBPE", "A10SMC", "A10RST", "GBUCOH", "GMIKCH", "GUMKHN", "A10COP", "GICVIE", "GUSINI", "GUSINF",
         "GUSREA", "GUSPUS", "GSO3PT", "A10CCU", "GICDVI", "A10MVI", "A10COM", "GCDTPT", "A10CTX", "A10CCA",
         "GIRUNI", "A10MLU"},
        [&] {
            begin();
            setting("IIDENTSP", 1);
            setting("ICALLOSP", 1);
            setting("IAUTOUP ", 1);
            define({0, 1}, {1, 0}, {{5, -20}, {5, 20}});
            before = elements();
        },
        [&](int* ier) {
            const int view = create("CAS_SECT");
            *ier = view == 0 ? 1 : 0;
            return view == 0 ? 1 : 0;
        },
        [&](int r, int, const char* routine) {
            if (r == 0) {
                // A failure the step lets pass (text, callout, clean-up) still makes the view.
                EXPECT_TRUE(reported(21023)) << routine;
                return;
            }
            EXPECT_EQ(views().size(), 1u) << routine;
            // Reported once, where it happened or at the end.
            EXPECT_EQ(times_reported(9708), 1) << routine;
            EXPECT_EQ(elements(), before) << routine;
        });
}

}  // namespace
