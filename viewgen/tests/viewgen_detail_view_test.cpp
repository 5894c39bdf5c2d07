// The detail view step through the dialogue monitor: the new view's definition and drawing for a
// circle or polygon of picked points, its records, and a failure at each host call.
#include <algorithm>
#include <cmath>

#include "host/drafting/clipping.h"
#include "host/drafting/internal.h"
#include "host/drafting/view_records.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using DraftXy = std::array<double, 2>;

// The box and circle of the projection view's model, seen in its XY plane at scale 1.
const char* const kBoxAndCircle =
    "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n"
    "line 0 0 0 10 0 0\nline 0 20 0 10 20 0\nline 0 0 30 10 0 30\nline 0 20 30 10 20 30\n"
    "line 0 0 0 0 20 0\nline 10 0 0 10 20 0\nline 0 0 30 0 20 30\nline 10 0 30 10 20 30\n"
    "line 0 0 0 0 0 30\nline 10 0 0 10 0 30\nline 0 20 0 0 20 30\nline 10 20 0 10 20 30\n"
    "circle 0 1 0 0 0 1 0 0 0 0 0 0 5 0 360\n";

struct DetailViewValues {
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
};
DetailViewValues view_values(int view) {
    DetailViewValues d;
    int ier = 0;
    EXPECT_EQ(girvie(&kModel, &view, &d.draft, &d.ws, &d.filter, &d.plane, &d.axis, &d.scale, &d.mirror, &d.angle,
                     d.origin, d.frame, &d.flag, &ier),
              0);
    return d;
}

class DetailView : public viewtest::ViewTest {
protected:
    void SetUp() override { start_with(kBoxAndCircle); }
    void start_with(const std::string& model) {
        start(model, {});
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
        put("VAR_UPDA", 2);
        for (const char* k : {"ICALLOD ", "IIDENTD "}) setting(k, 1);
    }
    static int point(const DraftXy& p) {
        int e = 0, ier = 0;
        EXPECT_EQ(gidpt(&kModel, p.data(), &e, &ier), 0);
        return e;
    }
    // The position picked in the defining view, the profile's points and the scale asked for.
    void pick(const DraftXy& at, const std::vector<DraftXy>& profile, const double* scale) {
        host::dialogue::fields().by_key("ALL_POSI")->element = point(at);
        auto* f = host::dialogue::fields().by_key("PROF_LST");
        f->values.clear();
        for (const auto& p : profile) f->values.push_back({host::dialogue::kInteger, point(p), 0, ""});
        auto* s = host::dialogue::fields().by_key("ECH_VALU");
        s->values.clear();
        if (scale) s->values.push_back({host::dialogue::kReal, 0, *scale, ""});
    }
    int create() {
        messages_.clear();
        const auto before = views();
        int answer = -1, ier = 0;
        EXPECT_EQ(host::dialogue::call_step("VIEWGEN", "A1TCVD", &answer, &ier), 0) << ier;
        EXPECT_EQ(answer, 0);
        const auto after = views();
        return after.size() == before.size() + 1 ? after.back() : 0;
    }
    bool reported(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    // The segments of a view's drawing on the draft.
    // The drawing is kept in the view's own coordinates: the view places it on the draft.
    static std::vector<std::pair<DraftXy, DraftXy>> drawing(int view) {
        std::vector<int> made;
        EXPECT_TRUE(host::drafting::drawing_of(*host::model::slot(1), view, &made));
        std::vector<std::pair<DraftXy, DraftXy>> out;
        for (int e : made) {
            const auto line = viewtest::drawn(view, e);
            if (line.size() == 2) out.push_back({DraftXy{line[0][0], line[0][1]}, DraftXy{line[1][0], line[1][1]}});
        }
        return out;
    }
    static int current_view() { return int(host::model::slot(1)->g(host::model::ges::kView)); }
    int elements() const {
        const auto& m = *host::model::slot(1);
        int n = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) ++n;
        return n;
    }
    int defining_ = 0;
};

struct Detail {
    const char* name;
    std::vector<DraftXy> profile;
    bool has_scale;
    double scale_asked, scale;
    DraftXy origin;
};
class Details : public DetailView, public ::testing::WithParamInterface<Detail> {};

TEST_P(Details, PlaceTheProfilesCentreAtThePositionAtTheirScale) {
    const Detail& c = GetParam();
    const DraftXy at{100, 0};
    pick(at, c.profile, c.has_scale ? &c.scale_asked : nullptr);
    const int view = create();
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21023));
    const DetailViewValues d = view_values(view);
    EXPECT_EQ(d.scale, c.scale);
    EXPECT_EQ(d.angle, 0.0);
    EXPECT_NEAR(d.origin[0], c.origin[0], 1e-12);
    EXPECT_NEAR(d.origin[1], c.origin[1], 1e-12);
    // The defining view's frame, moved to the position about which the detail is drawn.
    EXPECT_NEAR(d.frame[0], at[0] - 50, 1e-12);
    EXPECT_NEAR(d.frame[1], at[0] + 50, 1e-12);
    EXPECT_NEAR(d.frame[2], at[1] + 50, 1e-12);
    EXPECT_NEAR(d.frame[3], at[1] - 50, 1e-12);
    // Its own plane, as the defining view's.
    const DetailViewValues def = view_values(defining_);
    EXPECT_NE(d.plane, def.plane);
    double o[3], u[3], v[3];
    int ier = 0;
    ASSERT_EQ(gcrbpl(&kModel, &d.plane, o, u, v, &ier), 0);
    EXPECT_EQ(u[0], 1.0);
    EXPECT_EQ(v[1], 1.0);
    // A detail's records: how it was made, its clipping, its texts and the callout.
    int how[4] = {}, flag = 0, values[3] = {}, callout = 0;
    ASSERT_EQ(a10rop(&kModel, &view, how, &ier), 0);
    EXPECT_EQ(how[0], 1);
    EXPECT_EQ(how[1], 4001);
    ASSERT_EQ(a10acl(&kModel, &view, &flag, &ier), 0);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(a10rtx(&kModel, &view, &flag, values, &ier), 0);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(a10rct(&kModel, &view, &callout, &ier), 0);
    EXPECT_EQ(callout, 3);
    // The profile's construction is gone and its list empty.
    EXPECT_TRUE(host::dialogue::fields().by_key("PROF_LST")->values.empty());
    EXPECT_FALSE(has("PROF_PIL"));
}
const Detail kDetails[] = {
    {"CircleAwayFromTheOrigin", {{5, 0}, {15, 0}}, true, 2.0, 2.0, {80, 0}},
    {"CircleAroundTheOriginKeepsTheView", {{-5, 0}, {5, 0}}, true, 2.0, 2.0, {100, 0}},
    {"ZeroScaleGivesOne", {{5, 0}, {15, 0}}, true, 0.0, 1.0, {90, 0}},
    {"NegativeScaleGivesOne", {{5, 0}, {15, 0}}, true, -3.0, 1.0, {90, 0}},
    {"NoScaleKeepsTheDefiningViews", {{5, 0}, {15, 0}}, false, 0.0, 1.0, {90, 0}},
    {"PolygonAboutTheMiddleOfItsBox", {{2, 2}, {12, 2}, {12, 12}}, true, 1.0, 1.0, {93, -7}},
    {"PolygonWhoseBoxReachesTheOrigin", {{0, 0}, {10, 0}, {10, 10}}, true, 1.0, 1.0, {100, 0}},
    {"EnlargedCornerAwayFromTheOrigin", {{5, 20}, {15, 20}}, true, 4.0, 4.0, {60, -80}},
};
INSTANTIATE_TEST_SUITE_P(A1TCVD, Details, ::testing::ValuesIn(kDetails),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DetailView, TheDrawingIsWhatTheCircleClipsWithTheCircle) {
    const double scale = 2.0;
    pick({100, 0}, {{5, 0}, {15, 0}}, &scale);
    const int view = create();
    ASSERT_NE(view, 0);
    const auto segments = drawing(view);
    // The circle about (10, 0) of radius 5 comes to (100, 0) at twice its size.
    const DraftXy centre{100, 0};
    auto distance = [&](const DraftXy& p) { return std::hypot(p[0] - centre[0], p[1] - centre[1]); };
    int rim = 0;
    bool bottom = false, side = false;
    for (const auto& [a, b] : segments) {
        EXPECT_LE(distance(a), 10 + 1e-9);
        EXPECT_LE(distance(b), 10 + 1e-9);
        if (std::fabs(distance(a) - 10) < 1e-9 && std::fabs(distance(b) - 10) < 1e-9) ++rim;
        // The edge along X at Y 0, from the rim at X 5 to the corner at X 10; the edge along Y at
        // X 10 up to the rim at Y 5.
        auto is = [](const DraftXy& p, double x, double y) { return std::fabs(p[0] - x) < 1e-9 && std::fabs(p[1] - y) < 1e-9; };
        if ((is(a, 90, 0) && is(b, 100, 0)) || (is(a, 100, 0) && is(b, 90, 0))) bottom = true;
        if ((is(a, 100, 0) && is(b, 100, 10)) || (is(a, 100, 10) && is(b, 100, 0))) side = true;
    }
    EXPECT_EQ(rim, 20);
    EXPECT_TRUE(bottom);
    EXPECT_TRUE(side);
    // The edges along Y at X 0 and at Y 20 lie outside the circle.
    for (const auto& [a, b] : segments) EXPECT_GT(std::min(a[0], b[0]), 89.0 - 1e-9);
}

TEST_F(DetailView, ADetailOfADetailTakesItsOwnProfileAndRecord) {
    pick({100, 0}, {{5, 0}, {15, 0}}, nullptr);
    const int first = create();
    ASSERT_NE(first, 0);
    put("VAR_VIEW", first);
    // Points and position in the first detail's coordinates: around (10, 0), placed at (200, 0),
    // which its origin (90, 0) puts at (290, 0) on the draft.
    pick({200, 0}, {{9, 0}, {11, 0}}, nullptr);
    const int second = create();
    ASSERT_NE(second, 0);
    EXPECT_TRUE(reported(21023));
    int how[4] = {}, ier = 0, callout = 0;
    ASSERT_EQ(a10rop(&kModel, &second, how, &ier), 0);
    EXPECT_EQ(how[1], 4001);
    ASSERT_EQ(a10rct(&kModel, &second, &callout, &ier), 0);
    EXPECT_EQ(callout, 3);
    // Its drawing lies within its own circle of radius 1 about (290, 0).
    const auto segments = drawing(second);
    ASSERT_FALSE(segments.empty());
    for (const auto& [a, b] : segments)
        for (const DraftXy& p : {a, b}) EXPECT_LE(std::hypot(p[0] - 290, p[1]), 1 + 1e-9);
}

TEST_F(DetailView, AClippingSurfaceIsKeptWithTheRecordAndNotErased) {
    pick({100, 0}, {{5, 0}, {15, 0}}, nullptr);
    const int surface = point({40, 40});
    auto* f = host::dialogue::fields().by_key("FSUR_DR1");
    f->element = surface;
    f->values.assign(1, {host::dialogue::kInteger, surface, 0, ""});
    const int view = create();
    ASSERT_NE(view, 0);
    EXPECT_NE(host::model::record(*host::model::slot(1), surface), nullptr);
    const auto& m = *host::model::slot(1);
    const int record = host::model::find_parameter(m, host::drafting::kClipSurface, view);
    ASSERT_NE(record, 0);
    int kept = 0;
    host::model::read_parameter_values(host::model::block(host::model::record(m, record)), 4, 1, &kept);
    EXPECT_EQ(kept, surface);
}

TEST_F(DetailView, WithoutComputationTheViewWaitsForIt) {
    put("VAR_UPDA", 1);
    pick({100, 0}, {{5, 0}, {15, 0}}, nullptr);
    const int view = create();
    ASSERT_NE(view, 0);
    EXPECT_TRUE(reported(21022));
    EXPECT_TRUE(drawing(view).empty());
    EXPECT_EQ(view_values(view).flag, 1);
}

// A corner of the box away from the view's origin, enlarged: the detail is drawn about the
// position, where its frame must be for it to show.
TEST_F(DetailView, AnEnlargedRegionAwayFromTheOriginShowsWithinItsFrame) {
    const double scale = 4.0;
    pick({100, 0}, {{5, 20}, {15, 20}}, &scale);
    const int view = create();
    ASSERT_NE(view, 0);
    // The box's corner (10, 20) comes to the position with the circle about it.
    int rim = 0;
    for (const auto& [a, b] : drawing(view))
        if (std::fabs(std::hypot(a[0] - 100, a[1]) - 20) < 1e-9 && std::fabs(std::hypot(b[0] - 100, b[1]) - 20) < 1e-9)
            ++rim;
    EXPECT_EQ(rim, 20);
}

// 21163 takes the new view away again without a word.
TEST_F(DetailView, ErrorTwentyOneOneSixtyThreeRemovesTheViewSilently) {
    pick({100, 0}, {{5, 0}, {15, 0}}, nullptr);
    const int before = elements();
    host::journal::fail("A10COM", 21163);
    EXPECT_EQ(create(), 0);
    host::journal::reset();
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    // The picked points the step took are all that is missing.
    EXPECT_LE(elements(), before);
    EXPECT_GE(elements(), before - 3);
}

// A computation that fails is shown; the view it was to draw stays, made current, and no
// creation is reported.
TEST_F(DetailView, AFailedComputationKeepsTheNewView) {
    for (const int code : {20100, 20107, 20115}) {
        SCOPED_TRACE(code);
        SetUp();
        pick({100, 0}, {{5, 0}, {15, 0}}, nullptr);
        host::journal::fail("A10COM", code);
        const int view = create();
        host::journal::reset();
        ASSERT_NE(view, 0);
        EXPECT_TRUE(reported(code));
        EXPECT_FALSE(reported(21022));
        EXPECT_FALSE(reported(21023));
        EXPECT_EQ(current_view(), view);
        messages_.clear();
    }
}

TEST_F(DetailView, TooFewProfilePointsLeaveNoView) {
    const int before = elements();
    pick({100, 0}, {{5, 0}}, nullptr);
    const int picked = elements();
    EXPECT_EQ(create(), 0);
    EXPECT_TRUE(reported(9708));
    EXPECT_FALSE(reported(21023));
    EXPECT_LE(elements(), picked);
    EXPECT_GE(elements(), before);
}

TEST_F(DetailView, AFailureAtAnyHostCallLeavesNoHalfMadeView) {
    int before = 0, added = 0;
    viewtest::sweep(
        {"GMIKEY", "GMIKCH", "GICAXM", "GIRVIE", "GMISEL", "GIRTPS", "GUMKHN", "A10CVD", "A10SMC", "A10ROP", "A10RST",
         "GBUCOH", "A10COP", "GICDVI", "GMIPTR", "GMOPTR", "GICBPL", "GSO3PT", "GDO2PT", "GIRMAT", "GIDPT", "GUSINI",
         "A10CCL", "GICVIE", "A10CTX", "A10CCA", "A10MVI", "A10COM", "GUSPUS", "GUSREA", "GUSINF", "GUSEND", "GMORAZ",
         "GMOMDR", "GIDELT", "GIERAS", "GISELB"},
        [&] {
            SetUp();
            const double scale = 2.0;
            pick({100, 0}, {{5, 0}, {15, 0}}, &scale);
            before = elements();
        },
        [&](int* ier) {
            const auto views_before = views();
            int answer = 0;
            host::dialogue::call_step("VIEWGEN", "A1TCVD", &answer, ier);
            added = int(views().size() - views_before.size());
            return 0;
        },
        // A failure the step reports leaves no view; one it clears leaves the whole view.
        [&](int, int, const char* routine) {
            if (added == 0) {
                EXPECT_TRUE(std::any_of(messages_.begin(), messages_.end(),
                                        [](const std::string& m) { return m.find("Error 9708 ") != std::string::npos; }))
                    << routine;
                // What the step made is gone: at most the picked points it consumed are missing.
                EXPECT_LE(elements(), before) << routine;
            } else {
                EXPECT_EQ(added, 1) << routine;
            }
        });
}

// A defining view at scale 2, turned 30 degrees, its origin at (50, 50): the picks are in its own
// coordinates and the detail comes to the position at its own scale, turned as the view.
TEST_F(DetailView, OfATurnedScaledViewShowsThePickedRegionAtThePosition) {
    std::string model = kBoxAndCircle;
    const std::string plain = "view 1 0 0 0 -50 50 50 -50";
    model.replace(model.find(plain), plain.size(), "view 2 30 50 50 -300 400 400 -300");
    start_with(model);
    const double scale = 4.0;
    pick({100, 0}, {{5, 0}, {15, 0}}, &scale);
    const int view = create();
    ASSERT_NE(view, 0);
    const double turn = 30 * M_PI / 180, c = std::cos(turn), s = std::sin(turn);
    // The position on the draft, and the origin that brings the centre (10, 0) to it.
    const DraftXy at{50 + 2 * 100 * c, 50 + 2 * 100 * s}, origin{at[0] - 4 * 10 * c, at[1] - 4 * 10 * s};
    const DetailViewValues d = view_values(view);
    EXPECT_EQ(d.scale, 4.0);
    EXPECT_EQ(d.angle, 30.0);
    EXPECT_NEAR(d.origin[0], origin[0], 1e-12);
    EXPECT_NEAR(d.origin[1], origin[1], 1e-12);
    // The rim of radius 5 at scale 4, and the box's corner (10, 0) at the position with its edges
    // along X and along Y, turned.
    const DraftXy x_end{at[0] - 20 * c, at[1] - 20 * s}, y_end{at[0] - 20 * s, at[1] + 20 * c};
    auto same = [](const DraftXy& p, const DraftXy& q) { return std::hypot(p[0] - q[0], p[1] - q[1]) < 1e-9; };
    int rim = 0;
    bool along_x = false, along_y = false;
    for (const auto& [a, b] : drawing(view)) {
        const double ra = std::hypot(a[0] - at[0], a[1] - at[1]), rb = std::hypot(b[0] - at[0], b[1] - at[1]);
        EXPECT_LE(ra, 20 + 1e-9);
        EXPECT_LE(rb, 20 + 1e-9);
        if (std::fabs(ra - 20) < 1e-9 && std::fabs(rb - 20) < 1e-9) ++rim;
        along_x = along_x || (same(a, at) && same(b, x_end)) || (same(b, at) && same(a, x_end));
        along_y = along_y || (same(a, at) && same(b, y_end)) || (same(b, at) && same(a, y_end));
    }
    EXPECT_EQ(rim, 20);
    EXPECT_TRUE(along_x);
    EXPECT_TRUE(along_y);
}

}  // namespace
