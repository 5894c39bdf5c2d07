// The section view through the box of the fixture: its plane and cut record from a picked point
// or from the indicated path, its dressing, text and placement from the standard, the selector's
// error, and a host failure at each call, after which nothing but the begun view stays.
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
using SV3 = std::array<double, 3>;
namespace hd = host::dialogue;

using Scvc = int (*)(const int*, const int*, const int*, const double*, const double*, double*, const int*, int*, int*,
                     const double*, const int*, const double*, double*, int*);

const char* const kSectionViewModel =
    "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n"
    "line 0 0 0 10 0 0\nline 0 20 0 10 20 0\nline 0 0 30 10 0 30\nline 0 20 30 10 20 30\n"
    "line 0 0 0 0 20 0\nline 10 0 0 10 20 0\nline 0 0 30 0 20 30\nline 10 0 30 10 20 30\n"
    "line 0 0 0 0 0 30\nline 10 0 0 10 0 30\nline 0 20 0 0 20 30\nline 10 20 0 10 20 30\n";

class SectionView : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kSectionViewModel, {"LIST_ELT", "VAR_VIEW"}, {"IDENT_ST", "SWI1_CUT"});
        auto& store = hd::fields();
        store.declare("INFO_ELT", 5,
                      {hd::kInteger, hd::kInteger, hd::kInteger, hd::kInteger, hd::kReal, hd::kReal, hd::kReal,
                       hd::kReal, hd::kReal});
        for (const char* k : {"REFERNCE", "AROW_DIR"}) store.declare(k, 5, {hd::kReal, hd::kReal});
        store.declare("FRAMEVUE", 5, {hd::kReal, hd::kReal, hd::kReal, hd::kReal});
        store.declare("PROF_PIL", 5, {hd::kInteger});
        store.enter(5);
        scvc_ = viewtest::routine<Scvc>("A1SCVC");
        ASSERT_NE(scvc_, nullptr);
        source_ = views().at(0);
        put("VAR_VIEW", source_);
        put("IDENT_ST", std::string("A"));
        put("SWI1_CUT", std::string("GAUC_SWI"));
        int ier = 0, d = 0, ws = 0, filter = 0, axis = 0, mirror = 0, flag = 0;
        double scale = 0, angle = 0, origin[2], frame[4];
        ASSERT_EQ(girvie(&kModel, &source_, &d, &ws, &filter, &source_plane_, &axis, &scale, &mirror, &angle, origin,
                         frame, &flag, &ier),
                  0);
        for (const char* k : {"IIDENTSP", "ISCALESP", "IROTATSP", "IIDENTS ", "ISCALES ", "IROTATS ", "ICALLOSP",
                              "ICALLOS ", "IAUTOUP ", "IPOSTXT "})
            setting(k, 0);
    }
    // The fixture anew, for a further case of a table.
    void fresh() {
        TearDown();
        SetUp();
    }
    // The empty view the creation step hands on: a plane through the origin with the axes x, y.
    void begin(const SV3& x = {0, 0, 1}, const SV3& y = {0, 1, 0}) {
        base_ = elements();
        int ier = 0, axis = 0;
        const double o[3] = {0, 0, 0};
        const int update = 1;
        ASSERT_EQ(gcdbpl(&kModel, o, x.data(), y.data(), &update, &plane_, &view_, &axis, &ier), 0) << ier;
        ASSERT_EQ(gicbpe(&kModel, &plane_, o, x.data(), y.data(), &ier), 0);
        ASSERT_EQ(gicvie(&kModel, &source_, &ier), 0);
    }
    static void reals(const char* key, std::initializer_list<double> v) {
        auto& f = hd::fields().by_key(key)->values;
        f.clear();
        for (double x : v) f.push_back(hd::Value{hd::kReal, 0, x, ""});
    }
    static int picked_point(double x, double y) {
        int e = 0, ier = 0;
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        hd::fields().by_key("LIST_ELT")->values.assign(1, hd::Value{hd::kInteger, e, 0, ""});
        return e;
    }
    // Indications of the cut path: points given on lines, no steps.
    static void indicate(const std::vector<std::array<double, 2>>& at) {
        auto& values = hd::fields().by_key("INFO_ELT")->values;
        values.clear();
        for (const auto& p : at) {
            for (int v : {0, 1, 0, 0}) values.push_back({hd::kInteger, v, 0, ""});
            for (double r : {p[0], p[1], 1.0, 0.0, 0.0}) values.push_back({hd::kReal, 0, r, ""});
        }
        hd::fields().by_key("INFO_ELT")->pointer = 1;
    }
    int call(int selector, const std::array<double, 4>& directions, int* ier,
             const std::array<double, 4>& frame = {-10, 10, -5, 5}) {
        code_ = update_ = -1;
        arrow_ = {7, 7, 7};
        frame_ = frame;
        const double angle = 0, scale = 1, origin[2] = {100, 50};
        const int mirror = 0;
        return scvc_(&view_, &source_plane_, &selector, &angle, directions.data(), arrow_.data(), &source_, &code_,
                     &update_, &scale, &mirror, origin, frame_.data(), ier);
    }
    static int elements() {
        const auto& m = *host::model::slot(1);
        int n = 0;
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) ++n;
        return n;
    }
    // What the creation step takes away when the computation fails: the view, its text, its plane.
    void take_view_away() {
        int quiet = 0, flag = 0, values[3] = {}, text = 0;
        if (a10rtx(&kModel, &view_, &flag, values, &quiet) == 0 && flag == 1) a10stx(&kModel, &view_, &text, &quiet);
        a10dvi(&kModel, &view_, &quiet);
        if (text) gieras(&kModel, &text, &quiet);
        gieras(&kModel, &plane_, &quiet);
        guerjo();
    }
    void plane(SV3* o, SV3* u, SV3* v) const {
        int ier = 0;
        ASSERT_EQ(gcrbpl(&kModel, &plane_, o->data(), u->data(), v->data(), &ier), 0);
    }
    // The points and flags of the view's cut record.
    std::vector<SV3> cut_points(std::vector<int>* flags, int* kase) const {
        std::vector<SV3> out;
        int first = 0, second = 0, values[2] = {}, ier = 0;
        EXPECT_EQ(a10rcu(&kModel, &view_, &first, &second, values, &ier), 0) << ier;
        *kase = values[0];
        int size = 0, count = 0;
        gusinf(&first, &size, &count, &ier);
        for (int k = 1; k <= count; ++k) {
            int e = 0;
            host::read_handle(first, k, &e, &ier);
            const auto p = host::model::element_polyline(*host::model::slot(1), e).at(0);
            out.push_back({p[0], p[1], p[2]});
            gieras(&kModel, &e, &ier);
        }
        gusinf(&second, &size, &count, &ier);
        for (int k = 1; k <= count; ++k) {
            int f = 0;
            host::read_handle(second, k, &f, &ier);
            flags->push_back(f);
        }
        gusend(&first, &ier);
        gusend(&second, &ier);
        return out;
    }
    Scvc scvc_ = nullptr;
    int source_ = 0, source_plane_ = 0, view_ = 0, plane_ = 0, base_ = 0, code_ = -1, update_ = -1;
    SV3 arrow_{};
    std::array<double, 4> frame_{};
};

void expect_near3(const SV3& got, const SV3& want, const char* what) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " " << i;
}

TEST_F(SectionView, APickedPointGivesThePlaneThroughTheCutSeenFromTheArrowsSide) {
    struct Case {
        std::array<double, 2> reference, arrow;
        SV3 x, y, in_space, origin, start, end;
    };
    // Cuts across the box through the picked point (5, 10); the ends lie on the widened frame.
    const Case cases[] = {
        // Along y, seen towards +x: (c, s) = (1, 0) takes -u, the angle 180 gives X = -e.
        {{0, 1}, {1, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {5, 0, 0}, {5, -70, 0}, {5, 70, 0}},
        {{0, 1}, {-1, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}, {5, 0, 0}, {5, -70, 0}, {5, 70, 0}},
        // Along x, seen towards +y: the angle 90 gives X = b, Y = e.
        {{1, 0}, {0, 1}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 10, 0}, {-70, 10, 0}, {70, 10, 0}},
        // Seen towards -y: s below 0 turns the pair round.
        {{1, 0}, {0, -1}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {0, 10, 0}, {-70, 10, 0}, {70, 10, 0}},
        // An oblique arrow counts by its part across the cut.
        {{1, 0}, {0.6, 0.8}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 10, 0}, {-70, 10, 0}, {70, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reference " << c.reference[0] << "," << c.reference[1] << " arrow "
                                        << c.arrow[0] << "," << c.arrow[1]);
        fresh();
        begin();
        const int picked = picked_point(5, 10);
        reals("REFERNCE", {c.reference[0], c.reference[1]});
        reals("AROW_DIR", {c.arrow[0], c.arrow[1]});
        int ier = -1;
        ASSERT_EQ(call(1, {c.reference[0], c.reference[1], c.arrow[0], c.arrow[1]}, &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        SV3 o, u, v;
        plane(&o, &u, &v);
        expect_near3(u, c.x, "X");
        expect_near3(v, c.y, "Y");
        expect_near3(o, c.origin, "origin");
        expect_near3(arrow_, c.in_space, "arrow");
        std::vector<int> flags;
        int kase = -1;
        const auto pts = cut_points(&flags, &kase);
        ASSERT_EQ(pts.size(), 2u);
        expect_near3(pts[0], c.start, "start");
        expect_near3(pts[1], c.end, "end");
        EXPECT_EQ(flags, (std::vector<int>{0, 0}));
        EXPECT_EQ(kase, 1);
        host::drafting::CutRecord record;
        ASSERT_TRUE(host::drafting::cut_record(*host::model::slot(1), view_, &record));
        expect_near3({record.normal[0], record.normal[1], record.normal[2]}, c.in_space, "normal");
        // Nothing made on the way stays: the picked point and the view's plane are all that is new.
        EXPECT_EQ(host::model::next_element(*host::model::slot(1), picked, host::model::kind::kDrawPoint), 0);
        EXPECT_EQ(host::model::next_element(*host::model::slot(1), 0, host::model::kind::kPoint), 0);
        EXPECT_FALSE(has("PROF_PIL"));
    }
}

TEST_F(SectionView, TheIndicatedPathIsTheCutWithoutALastSegmentOffItsDirection) {
    struct Case {
        std::vector<std::array<double, 2>> at;
        std::vector<SV3> cut;
    };
    const Case cases[] = {
        {{{5, -20}, {5, 20}}, {{5, -20, 0}, {5, 20, 0}}},
        // The third indication leaves the cut's direction: its point is no part of the cut.
        {{{5, -20}, {5, 20}, {10, 40}}, {{5, -20, 0}, {5, 20, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.size());
        fresh();
        begin();
        indicate(c.at);
        int ier = -1;
        // The arrow in space is the caller's on this road: it goes to the record as given.
        ASSERT_EQ(call(0, {0, 1, 1, 0}, &ier), 0) << ier;
        std::vector<int> flags;
        int kase = -1;
        EXPECT_EQ(cut_points(&flags, &kase), c.cut);
        EXPECT_EQ(flags, (std::vector<int>{0, 0}));
        EXPECT_EQ(kase, 0);
        SV3 o, u, v;
        plane(&o, &u, &v);
        expect_near3(o, {5, 0, 0}, "origin");
        // The path's points went, the dropped one too.
        EXPECT_EQ(host::model::next_element(*host::model::slot(1), 0, host::model::kind::kDrawPoint), 0);
        EXPECT_EQ(host::model::next_element(*host::model::slot(1), 0, host::model::kind::kPoint), 0);
    }
}

TEST_F(SectionView, TheComputedViewShowsTheSectionAndWhatLiesBeyondTheCut) {
    using D2 = std::array<double, 2>;
    struct Case {
        std::array<double, 2> arrow;
        std::vector<D2> profile;
        std::vector<std::array<D2, 2>> lines;
    };
    // The cut x = 5 across the box, the view placed at (100, 50). Seen towards +x the box's far
    // face x = 10 is drawn; towards -x its face x = 0. The edges along x cross the cut at the
    // four corners of the section and are seen end on beyond it.
    const Case cases[] = {
        {{1, 0},
         {{100, 50}, {100, 70}, {130, 50}, {130, 70}},
         {{{{100, 50}, {100, 70}}}, {{{130, 50}, {130, 70}}}, {{{100, 50}, {130, 50}}}, {{{100, 70}, {130, 70}}}}},
        {{-1, 0},
         {{70, 50}, {70, 70}, {100, 50}, {100, 70}},
         {{{{70, 50}, {70, 70}}}, {{{100, 50}, {100, 70}}}, {{{70, 50}, {100, 50}}}, {{{70, 70}, {100, 70}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow[0]);
        fresh();
        begin();
        picked_point(5, 10);
        reals("REFERNCE", {0, 1});
        reals("AROW_DIR", {c.arrow[0], c.arrow[1]});
        int ier = -1;
        ASSERT_EQ(call(1, {0, 1, c.arrow[0], c.arrow[1]}, &ier, {-200, 200, 200, -200}), 0) << ier;
        const int one = 1, two = 2, date = 20261228;
        int status = 0;
        ASSERT_EQ(a10mvi(&kModel, &view_, &one, &date, &ier), 0);
        ASSERT_EQ(a10com(&kModel, &two, &status, &ier), 0) << ier;
        SV3 o, u, v;
        plane(&o, &u, &v);
        // Draft coordinates of a drafting element's point, which lies on the view's plane.
        const auto draft = [&](const auto& q) {
            const SV3 d{q[0] - o[0], q[1] - o[1], q[2] - o[2]};
            const double x = d[0] * u[0] + d[1] * u[1] + d[2] * u[2], y = d[0] * v[0] + d[1] * v[1] + d[2] * v[2];
            return D2{std::round(x * 1e9) / 1e9, std::round(y * 1e9) / 1e9};
        };
        std::vector<int> made;
        ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(1), view_, &made));
        std::vector<D2> profile;
        std::vector<std::array<D2, 2>> lines;
        for (int e : made) {
            const auto pts = viewtest::drawn(view_, e);
            if (host::model::is_kind(*host::model::slot(1), e, host::model::kind::kDrawPoint, 0)) {
                ASSERT_EQ(pts.size(), 1u);
                profile.push_back(draft(pts[0]));
            } else {
                ASSERT_EQ(pts.size(), 2u);
                std::array<D2, 2> l{draft(pts[0]), draft(pts[1])};
                std::sort(l.begin(), l.end());
                lines.push_back(l);
            }
        }
        std::sort(profile.begin(), profile.end());
        std::sort(lines.begin(), lines.end());
        auto want_lines = c.lines;
        for (auto& l : want_lines) std::sort(l.begin(), l.end());
        std::sort(want_lines.begin(), want_lines.end());
        EXPECT_EQ(profile, c.profile);
        EXPECT_EQ(lines, want_lines);
    }
}

TEST_F(SectionView, TheStandardChoosesRecordTextUpdateAndTheFramesShift) {
    struct Case {
        int selector, ident, position, automatic;
        int record_code, text, update, mark;
        std::array<double, 4> frame;
    };
    const Case cases[] = {
        // The text above the origin: the frame moves by the origin less the text's position.
        {1, 1, 1, 0, 3001, 1, 1, 0, {90, 110, 5, 15}},
        {0, 1, 0, 1, 3011, 1, 0, 0, {90, 110, 85, 95}},
        // Nothing shown and no automatic update: no text, and the view is marked.
        {1, 0, 1, 0, 3001, 0, 1, 1, {90, 110, 45, 55}},
        {0, 0, 1, 1, 3011, 0, 0, 0, {90, 110, 45, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selector " << c.selector << " ident " << c.ident << " auto "
                                        << c.automatic);
        fresh();
        setting(c.selector == 1 ? "IIDENTSP" : "IIDENTS ", c.ident);
        setting("IPOSTXT ", c.position);
        setting("IAUTOUP ", c.automatic);
        begin();
        picked_point(5, 10);
        reals("REFERNCE", {0, 1});
        reals("AROW_DIR", {1, 0});
        int ier = -1;
        ASSERT_EQ(call(c.selector, {0, 1, 1, 0}, &ier), 0) << ier;
        EXPECT_EQ(code_, c.automatic + 1);
        EXPECT_EQ(update_, c.update);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(frame_[i], c.frame[i]) << i;
        int values[4] = {}, flag = -1, text[3] = {}, mark = -1;
        ASSERT_EQ(a10rop(&kModel, &view_, values, &ier), 0);
        EXPECT_EQ(values[1], c.record_code);
        ASSERT_EQ(a10rtx(&kModel, &view_, &flag, text, &ier), 0);
        EXPECT_EQ(flag, c.text);
        ASSERT_EQ(a10rlu(&kModel, &view_, &mark, &ier), 0);
        EXPECT_EQ(mark, c.mark);
        int d = 0, ws = 0, filter = 0, bp = 0, axis = 0, mirror = 0, upd = -1;
        double scale = 0, angle = 0, origin[2], frame[4];
        ASSERT_EQ(girvie(&kModel, &view_, &d, &ws, &filter, &bp, &axis, &scale, &mirror, &angle, origin, frame, &upd,
                         &ier),
                  0);
        EXPECT_EQ(origin[0], 100.0);
        EXPECT_EQ(origin[1], 50.0);
        EXPECT_EQ(upd, c.update);
    }
}

TEST_F(SectionView, ASelectorOtherThanZeroOrOneIsRefusedAfterTheStandardIsRead) {
    begin();
    picked_point(5, 10);
    host::journal::record(true);
    int ier = 0;
    EXPECT_EQ(call(2, {0, 1, 1, 0}, &ier), 1);
    EXPECT_EQ(ier, 21018);
    EXPECT_EQ(host::journal::count("A10RST"), 12);
    EXPECT_EQ(host::journal::count("A10COP"), 0);
    take_view_away();
    EXPECT_EQ(elements(), base_ + 1);  // the picked point
}

TEST_F(SectionView, AStepOrAFaceInTheCutIsRefusedByTheSectionBuilder) {
    begin();
    // Two picked points off one line along the cut make a stepped cut.
    int ier = 0, a = 0, b = 0;
    const double p[2] = {5, 10}, q[2] = {8, 20};
    gidpt(&kModel, p, &a, &ier);
    gidpt(&kModel, q, &b, &ier);
    hd::fields().by_key("LIST_ELT")->values = {hd::Value{hd::kInteger, a, 0, ""}, hd::Value{hd::kInteger, b, 0, ""}};
    reals("REFERNCE", {0, 1});
    reals("AROW_DIR", {1, 0});
    EXPECT_EQ(call(1, {0, 1, 1, 0}, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kBadValue);
    take_view_away();
    EXPECT_EQ(elements(), base_ + 2);
    EXPECT_EQ(host::model::next_element(*host::model::slot(1), b, 0), 0);
}

TEST_F(SectionView, AFailureAtAnyHostCallLeavesNothingButTheBegunView) {
    for (const bool picked : {true, false}) {
        SCOPED_TRACE(picked ? "picked" : "indicated");
        int before = 0;
        viewtest::sweep(
            {"A10RST", "GBUCOH", "GMIKCH", "GUMKHN", "A10COP", "GICVIE", "GMIQVA", "GIRMAT", "GICAXM", "GUSINI",
             "GUSPUS", "GUSREA", "GUSINF", "GUSPOP", "GICTMM", "GSO3PT", "A10CCU", "YUTINI", "YUTREA", "YUTWRI",
             "YUTINF", "A1IUC1", "A1IUC2", "GCRBPL", "GIRVIE", "GICBPE", "GICBPL", "GIERAS", "GIRTPS", "GIRUNI",
             "GCDTPT", "A10CTX", "GICDVI", "A10MLU", "GDOXLL", "GCDLN"},
            [&] {
                fresh();
                setting("IIDENTSP", 0);
                begin();
                before = base_;
                if (picked) {
                    before += 1;
                    picked_point(5, 10);
                } else {
                    indicate({{5, -20}, {5, 20}, {10, 40}});
                }
                reals("REFERNCE", {0, 1});
                reals("AROW_DIR", {1, 0});
                reals("FRAMEVUE", {});
                messages_.clear();
            },
            [&](int* ier) { return call(1, {0, 1, 1, 0}, ier); },
            [&](int r, int ier, const char* routine) {
                EXPECT_EQ(r, 1) << routine;
                EXPECT_EQ(ier, 9708) << routine;
                EXPECT_EQ(host::model::slot(1)->g(host::model::ges::kTempMode), 0) << routine;
                // Reported, by the step or by the routine it called that failed.
                EXPECT_TRUE(std::any_of(messages_.begin(), messages_.end(),
                                        [](const std::string& m) { return m.find("Error 9708 ") != std::string::npos; }))
                    << routine;
                take_view_away();
                EXPECT_EQ(elements(), before) << routine;
            });
    }
}

// Temporary creation ends with the cut on either road: the text made after it is the view's
// own, not a temporary element.
TEST_F(SectionView, TheViewsTextIsNeverMadeTemporary) {
    for (const bool picked : {true, false}) {
        SCOPED_TRACE(picked ? "picked" : "indicated");
        fresh();
        setting("IIDENTSP", 1);
        begin();
        if (picked) picked_point(5, 10);
        else indicate({{5, -20}, {5, 20}});
        reals("REFERNCE", {0, 1});
        reals("AROW_DIR", {1, 0});
        int ier = -1;
        const int on = 1;
        ASSERT_EQ(gictmm(&on, &ier), 0);
        ASSERT_EQ(call(1, {0, 1, 1, 0}, &ier), 0) << ier;
        EXPECT_EQ(host::model::slot(1)->g(host::model::ges::kTempMode), 0);
        int text = 0;
        ASSERT_EQ(a10stx(&kModel, &view_, &text, &ier), 0) << ier;
        const host::model::Word* r = host::model::record(*host::model::slot(1), text);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(host::model::header(r).state & host::model::kTemporary, 0u);
    }
}

}  // namespace

