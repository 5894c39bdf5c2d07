// The section cut and section views through the box of the fixture: the new view's plane and
// placement, its cut record, texts and drawing; the box of the model's bodies; and a host
// failure at each call of the step, which leaves no view behind.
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
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using V3 = std::array<double, 3>;

// The box of the projection tests as twelve lines, and the same box as a solid, which is what
// the cutting line is limited by when it is not drawn across a framed view.
const char* const kSectionModel =
    "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n"
    "line 0 0 0 10 0 0\nline 0 20 0 10 20 0\nline 0 0 30 10 0 30\nline 0 20 30 10 20 30\n"
    "line 0 0 0 0 20 0\nline 10 0 0 10 20 0\nline 0 0 30 0 20 30\nline 10 0 30 10 20 30\n"
    "line 0 0 0 0 0 30\nline 10 0 0 10 0 30\nline 0 20 0 0 20 30\nline 10 20 0 10 20 30\n"
    "solid 0 0 0 10 0 0 10 20 0 0 20 0 0 0 30 10 0 30 10 20 30 0 20 30\n";

class SectionCut : public viewtest::ViewTest {
protected:
    void SetUp() override { begin(kSectionModel); }
    void begin(const std::string& text) {
        start(text, {});
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        const host::dialogue::Program* p = host::dialogue::program("VIEWGEN");
        host::dialogue::open_segment(*p, 0);
        host::dialogue::open_segment(*p, p->segment_named("VIEW"));
        defining_ = views().at(0);
        put("VAR_VIEW", defining_);
        put("CAS_COUP", 0);
        put("CAS_SECT", 1);
        put("IND_NEC", 1);
        put("DAT_NEC", 20261228);
        put("IDENT_ST", std::string("A"));
        // The cutting plane x = 5 through the middle of the box, as the plane definition leaves it.
        const double a[3] = {0, 1, 0}, b[3] = {0, 0, 1};
        plane_ = viewtest::plane_element(a, b);
        ASSERT_EQ(gcwpln_shift(plane_, 5.0), 0);
        host::dialogue::fields().by_key("PLANE1")->element = plane_;
        viewgen::PlaneWords w{};
        const int length = int(sizeof w);
        giadel(viewgen::kPlaneWordsArea, &ier, 8);
        guerjo();
        ASSERT_EQ(giawri(viewgen::kPlaneWordsArea, &length, &w, &ier, 8), 0);
    }
    // Moves the fixture's plane element along x (its data rows start with the origin).
    static int gcwpln_shift(int plane, double x) {
        host::model::Word* r = host::model::record(*host::model::slot(1), plane);
        if (!r) return 1;
        host::model::block(r)[0] = host::model::real_word(x);
        return 0;
    }
    // The user's position for the new view, a drafting point of the defining view.
    void position(double x, double y) {
        int ier = 0, e = 0;
        const double p[2] = {x, y};
        gicvie(&kModel, &defining_, &ier);
        ASSERT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        host::dialogue::fields().by_key("ALL_POSI")->element = e;
        position_ = e;
    }
    // Runs the step of the cut (case 0) or the section (case 1); the new view, 0 for none.
    int cut(const char* case_key) {
        messages_.clear();
        const int before = int(views().size());
        using Step = int (*)(const int*);
        Step step = viewtest::step_address<Step>("A1TCUT");
        EXPECT_NE(step, nullptr);
        if (!step) return 0;
        const int case_id = id(case_key);
        last_answer_ = step(&case_id);
        const auto now = views();
        return int(now.size()) > before ? now.back() : 0;
    }
    bool reported(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    // The elements of the model but the marker point, which the step puts back when it removed it.
    int elements() const {
        const auto& m = *host::model::slot(1);
        const int marker = has("VAR_POIN") ? get("VAR_POIN") : 0;
        int n = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0))
            if (e != marker) ++n;
        return n;
    }
    // The ends of the cut line and the plane in the view's cut record, read back from the host.
    struct Cut {
        std::vector<V3> points;
        int plane_type = 0;
        std::vector<int> second;
        int kase = -1;
    };
    static Cut cut_of(int view) {
        Cut c;
        int first = 0, second = 0, values[2] = {}, ier = 0;
        EXPECT_EQ(a10rcu(&kModel, &view, &first, &second, values, &ier), 0) << ier;
        c.kase = values[0];
        int size = 0, count = 0;
        gusinf(&first, &size, &count, &ier);
        for (int k = 1; k <= count; ++k) {
            int e = 0, type = 0, form = 0;
            host::read_handle(first, k, &e, &ier);
            girtps(&kModel, &e, &type, &form, &ier);
            if (type == host::model::kind::kPoint) {
                const auto pts = host::model::element_polyline(*host::model::slot(1), e);
                c.points.push_back({pts.at(0)[0], pts.at(0)[1], pts.at(0)[2]});
            } else {
                c.plane_type = type;
            }
            gieras(&kModel, &e, &ier);
        }
        gusinf(&second, &size, &count, &ier);
        for (int k = 1; k <= count; ++k) {
            int v = 0;
            host::read_handle(second, k, &v, &ier);
            c.second.push_back(v);
        }
        gusend(&first, &ier);
        gusend(&second, &ier);
        return c;
    }
    int defining_ = 0, plane_ = 0, position_ = 0, last_answer_ = -1;
};

struct Course {
    const char* name;
    const char* case_key;
    bool perpendicular;
    int text_above;
    int record_code;
    V3 origin, u, v;
    V3 end1, end2;  // the cut line's ends, extended by a fifth of its length at each end
    double text_y;
};

TEST_F(SectionCut, TheBoxOfTheModelsBodiesStartsAtTheOrigin) {
    struct Case {
        const char* model;
        V3 lower, upper;
    };
    const Case cases[] = {
        {"draft D1\nline 1 1 1 9 9 9\n", {0, 0, 0}, {0, 0, 0}},
        {"draft D1\nsolid 2 3 4 5 3 4 5 6 7\n", {0, 0, 0}, {5, 6, 7}},
        {"draft D1\nsolid -2 3 4 5 3 4 5 -6 7\nsolid 1 1 1 2 2 9\n", {-2, -6, 0}, {5, 3, 9}},
    };
    using Aenc = int (*)(const int*, double*, double*, int*);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        start(c.model, {});
        Aenc aenc = viewtest::routine<Aenc>("A1AENC");
        ASSERT_NE(aenc, nullptr);
        V3 lo{9, 9, 9}, hi{9, 9, 9};
        int ier = -1;
        EXPECT_EQ(aenc(&kModel, lo.data(), hi.data(), &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(lo, c.lower);
        EXPECT_EQ(hi, c.upper);
    }
}

class Courses : public SectionCut, public ::testing::WithParamInterface<Course> {};

TEST_P(Courses, GiveThePlaneThePlaceAndTheCutOfTheNewView) {
    const Course& c = GetParam();
    setting("IIDENTS ", 1);
    setting("IIDENTSP", 1);
    setting("IPOSTXT ", c.text_above);
    if (c.perpendicular) put("PERPENDI", 1);
    position(60, 5);
    const int view = cut(c.case_key);
    ASSERT_NE(view, 0);
    EXPECT_EQ(last_answer_, 0);
    EXPECT_TRUE(reported(21022));
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0, ier = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    ASSERT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame,
                     &flag, &ier), 0);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(origin[0], 60.0);
    EXPECT_EQ(origin[1], 5.0);
    EXPECT_NEAR((frame[0] + frame[1]) / 2, 60.0, 1e-9);
    EXPECT_NEAR((frame[2] + frame[3]) / 2, 5.0, 1e-9);
    double o[3], u[3], v[3];
    ASSERT_EQ(gcrbpl(&kModel, &plane, o, u, v, &ier), 0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(o[i], c.origin[i], 1e-12) << i;
        EXPECT_NEAR(u[i], c.u[i], 1e-12) << i;
        EXPECT_NEAR(v[i], c.v[i], 1e-12) << i;
    }
    const Cut k = cut_of(view);
    EXPECT_EQ(k.kase, std::string(c.case_key) == "CAS_SECT" ? 1 : 0);
    ASSERT_EQ(k.points.size(), 2u);
    EXPECT_EQ(k.plane_type, host::model::kind::kPlane);
    EXPECT_EQ(k.second, (std::vector<int>{0, 0, 0}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(k.points[0][i], c.end1[i], 1e-9) << i;
        EXPECT_NEAR(k.points[1][i], c.end2[i], 1e-9) << i;
    }
    host::drafting::CutRecord rec;
    ASSERT_TRUE(host::drafting::cut_record(*host::model::slot(1), view, &rec));
    EXPECT_EQ(rec.normal[0], 1.0);
    EXPECT_EQ(rec.normal[1], 0.0);
    EXPECT_EQ(rec.normal[2], 0.0);
    int how[4] = {};
    ASSERT_EQ(a10rop(&kModel, &view, how, &ier), 0);
    EXPECT_EQ(how[1], c.record_code);
    // The identification text stands above or below the view's origin.
    int text = 0;
    ASSERT_EQ(a10stx(&kModel, &view, &text, &ier), 0);
    ASSERT_NE(text, 0);
    double xy[2] = {};
    const int two = 2;
    ASSERT_EQ(girmat(&kModel, &text, &two, xy, &ier), 0);
    EXPECT_EQ(host::model::get_real(reinterpret_cast<const host::model::Word*>(xy)[1]), c.text_y);
    // Nothing the step made for a while stays: the new view, its plane and its text are all.
    EXPECT_EQ(host::model::next_element(*host::model::slot(1), plane_, host::model::kind::kPoint), 0);
    // The defining view is current again.
    int cur[6] = {};
    gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier);
    EXPECT_EQ(cur[4], defining_);
}

// Without "PERPENDI" the cut line runs along the box of the bodies (y 0 to 20 on x = 5, z = 0),
// extended to -4 and 24; across the framed defining view it runs over the frame (y -50 to 50)
// to -70 and 70, and the plane turns to be seen from that view (a cut along its first axis).
const Course kCourses[] = {
    {"CutThroughTheBox", "CAS_COUP", false, 0, 3011, {5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 24, 0}, {5, -4, 0}, -40},
    {"SectionThroughTheBox", "CAS_SECT", false, 1, 3001, {5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 24, 0}, {5, -4, 0}, 40},
    {"SectionAcrossTheFrame", "CAS_SECT", true, 1, 3001, {5, 0, 0}, {0, 0, 1}, {0, 1, 0}, {5, -70, 0}, {5, 70, 0}, 40},
};
INSTANTIATE_TEST_SUITE_P(A1TCUT, Courses, ::testing::ValuesIn(kCourses),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(SectionCut, AFrameWithoutHeightFallsBackToTheBox) {
    begin(std::string(kSectionModel).replace(std::string(kSectionModel).find("50 -50\n"), 7, "0 0\n"));
    put("PERPENDI", 1);
    position(60, 0);
    const int view = cut("CAS_COUP");
    ASSERT_NE(view, 0);
    const Cut k = cut_of(view);
    ASSERT_EQ(k.points.size(), 2u);
    EXPECT_NEAR(k.points[0][1], 24.0, 1e-9);
    EXPECT_NEAR(k.points[1][1], -4.0, 1e-9);
}

TEST_F(SectionCut, AutomaticUpdateComputesTheViewAtOnce) {
    setting("IAUTOUP ", 1);
    position(60, 0);
    const int view = cut("CAS_COUP");
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21023));
    std::vector<int> made;
    ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(1), view, &made));
    // The box seen along x: its 20 x 30 outline about the view's origin (60, 0) on its plane.
    double ymin = 1e9, ymax = -1e9, zmin = 1e9, zmax = -1e9;
    for (int e : made)
        for (const auto& p : viewtest::drawn(view, e)) {
            EXPECT_NEAR(p[0], 5.0, 1e-9);
            ymin = std::min(ymin, p[1]);
            ymax = std::max(ymax, p[1]);
            zmin = std::min(zmin, p[2]);
            zmax = std::max(zmax, p[2]);
        }
    ASSERT_FALSE(made.empty());
    EXPECT_NEAR(ymin, 60.0, 1e-9);
    EXPECT_NEAR(ymax, 80.0, 1e-9);
    EXPECT_NEAR(zmin, 0.0, 1e-9);
    EXPECT_NEAR(zmax, 30.0, 1e-9);
}

// Along the box and across the frame, with texts, callout and computation asked for.
TEST_F(SectionCut, AFailureAtAnyHostCallLeavesNoViewBehind) {
    for (const bool perpendicular : {false, true}) {
        SCOPED_TRACE(perpendicular ? "across the frame" : "along the box");
        int before = 0;
        viewtest::sweep(
            {"A10RST", "GBUCOH", "GMIKEY", "GIRCUR", "A10RJO", "GMISEL", "GIAREA", "GICAXM", "GIRMAT", "GIWPT",
             "GSOPOP", "GIERAS", "GCDBPL", "GICBPE", "GCRBPL", "GICVIE", "GIRVIE", "GICDVI", "GMIKCH", "GUMKHN",
             "A10COM", "A10COP", "GUSINI", "GUSPUS", "GCWPLN", "GSLXPP", "GUMSEL", "GCWBOX", "A1ELIM", "GIXPRD",
             "GCDTPT", "GDOPOL", "GSO3PT", "A10CCU", "GIRUNI", "A10CTX", "A10CCA", "A10MLU", "GSOPOL", "A10MEM",
             "A10MVS"},
            [&] {
                begin(kSectionModel);
                setting("IIDENTSP", 1);
                setting("ICALLOSP", 1);
                setting("IAUTOUP ", 1);
                if (perpendicular) put("PERPENDI", 1);
                position(60, 0);
                before = elements();
            },
            [&](int* ier) {
                const int view = cut("CAS_SECT");
                *ier = view == 0 ? 1 : 0;
                return view == 0 ? 1 : 0;
            },
            [&](int r, int, const char* routine) {
                if (r == 0) {
                    // A failure the step lets pass (texts, callout, clean-up) still makes the view.
                    EXPECT_TRUE(reported(21023)) << routine;
                    return;
                }
                EXPECT_EQ(views().size(), 1u) << routine;
                EXPECT_EQ(last_answer_, 1) << routine;
                // A construction line that cannot be erased stays, and the computation refuses
                // a model with a line that runs on: the view goes all the same.
                if (std::string(routine) == "GIERAS") return;
                EXPECT_EQ(elements(), before) << routine;
                EXPECT_TRUE(reported(9708)) << routine;
            });
    }
}

}  // namespace
