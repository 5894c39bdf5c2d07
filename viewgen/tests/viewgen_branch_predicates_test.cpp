// The predicates that steer the dialogue's branches: by the levels and arrow of a section's
// indications, the temporary line, the callout of the view in work and its points, the events of
// the view list, the drawing's declarations, the special plane service, and the identification
// offered for a view the module did not make.
#include "host/decl/decl.h"
#include "host/drafting/view_operations.h"
#include "host/drafting/view_records.h"
#include "host/lists/lists.h"
#include "view_test_fixture.h"
#include "viewgen/dialogue/plane_areas.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;
using Answer0 = int (*)();
using Answer1 = int (*)(const int*);
using Answer2 = int (*)(const int*, const int*);

class BranchPredicates : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {});
        open_view_function();
        view_ = views().at(0);
        put("VAR_VIEW", view_);
        host::decl::reset();
        host::drafting::reset_special_planes();
    }
    void TearDown() override {
        host::decl::reset();
        host::drafting::reset_special_planes();
        ViewTest::TearDown();
    }
    template <class F>
    static F answer(const char* name) {
        F f = viewtest::step_address<F>(name);
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    static void rows(const char* key, const std::vector<int>& values) {
        hd::Field* f = hd::fields().by_key(key);
        f->values.clear();
        for (int v : values) f->values.push_back({hd::kInteger, v, 0, ""});
    }
    static int events(const char* key) { return hd::fields().by_key(key)->events; }
    int point(double x, double y) const {
        int e = 0, ier = 0;
        const double p[2] = {x, y};
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    static bool exists(int elem) { return host::model::record(*host::model::slot(kModel), elem) != nullptr; }
    static bool shown(int elem) {
        int show = 0, pick, colour, reserved, width, line, ier = 0;
        EXPECT_EQ(girvis(&kModel, &elem, &show, &pick, &colour, &reserved, &width, &line, &ier), 0);
        return show == 1;
    }
    void give_callout(int type) const {
        int ier = 0;
        const int none = 0, on = point(9, 9);
        const double dir[3] = {1, 0, 0};
        ASSERT_EQ(a10cca(&kModel, &view_, &none, &type, &on, dir, &ier), 0) << ier;
    }
    bool reported(int number) const {
        for (const std::string& m : messages_)
            if (viewtest::shows(m, number)) return true;
        return false;
    }
    int view_ = 0;
};

// The section prompts by the levels indicated so far and the arrow of the last indication.
TEST_F(BranchPredicates, LevelPredicatesFollowTheCountAndFirstValue) {
    const struct {
        std::vector<int> levels;
        bool arrow;
        int ve, vc, va, v9, v8;
    } cases[] = {
        {{}, false, 0, 1, 1, 0, 1},   {{}, true, 0, 1, 1, 0, 1},   {{1}, false, 0, 1, 1, 1, 0},
        {{1}, true, 0, 1, 0, 1, 0},   {{2}, false, 1, 0, 0, 1, 0}, {{3}, true, 1, 0, 0, 1, 0},
        {{1, 2}, true, 0, 1, 1, 1, 1}, {{2, 1}, false, 1, 0, 1, 1, 1},
    };
    const int levels = id("NIVEAUX0"), arrow = id("ARROW_DR");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels.size() << " levels, arrow " << c.arrow);
        rows("NIVEAUX0", c.levels);
        rows("ARROW_DR", c.arrow ? std::vector<int>{point(1, 1)} : std::vector<int>{});
        EXPECT_EQ(answer<Answer1>("A1TZVE")(&levels), c.ve);
        EXPECT_EQ(answer<Answer1>("A1TZVC")(&levels), c.vc);
        EXPECT_EQ(answer<Answer2>("A1TZVA")(&levels, &arrow), c.va);
        EXPECT_EQ(answer<Answer1>("A1TZV9")(&levels), c.v9);
        EXPECT_EQ(answer<Answer1>("A1TZV8")(&levels), c.v8);
        EXPECT_EQ(answer<Answer1>("A1TZV8")(&arrow), c.arrow ? 0 : 1);
    }
}

TEST_F(BranchPredicates, AFailedReadSkipsTheBranchWithoutAReport) {
    rows("NIVEAUX0", {});
    const int levels = id("NIVEAUX0"), arrow = id("ARROW_DR");
    for (const char* name : {"A1TZVE", "A1TZV9"}) {
        SCOPED_TRACE(name);
        host::journal::fail("GMIQVA", 9708, 1);
        EXPECT_EQ(answer<Answer1>(name)(&levels), 1);
        host::journal::reset();
    }
    rows("NIVEAUX0", {2});
    host::journal::fail("GMIKEY", 9708, 1);
    EXPECT_EQ(answer<Answer2>("A1TZVA")(&levels, &arrow), 1);
    host::journal::reset();
    host::journal::fail("GMIQVA", 9708, 1);
    EXPECT_EQ(answer<Answer0>("A1TZV7")(), 1);
    host::journal::reset();
    EXPECT_FALSE(reported(9708));
}

TEST_F(BranchPredicates, TemporaryLineRunsTheBranchWhenThereIsOne) {
    rows("DROITEMP", {});
    EXPECT_EQ(answer<Answer0>("A1TZV7")(), 1);
    rows("DROITEMP", {point(2, 2)});
    EXPECT_EQ(answer<Answer0>("A1TZV7")(), 0);
}

// The callout choices of the plane function by the callout of the view in work.
TEST_F(BranchPredicates, CalloutPredicatesFollowTheCalloutAndItsType) {
    const struct {
        int drxe, type;  // type 0: no callout
        int c0, c1;
    } cases[] = {{2, 0, 1, 1}, {2, 1, 0, 0}, {2, 2, 0, 1}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "VAR_DRXE " << c.drxe << " type " << c.type);
        int ier = 0;
        a10dca(&kModel, &view_, &ier);
        guerjo();
        if (c.type) give_callout(c.type);
        put("VAR_DRXE", c.drxe);
        EXPECT_EQ(answer<Answer0>("A1TZC0")(), c.c0);
        EXPECT_EQ(answer<Answer0>("A1TZC1")(), c.c1);
        EXPECT_EQ(answer<Answer0>("A1TZP1")(), c.c1);
    }
}

TEST_F(BranchPredicates, CalloutPredicatesReportAFailedRecord) {
    give_callout(1);
    put("VAR_DRXE", 2);
    for (const char* name : {"A1TZC0", "A1TZC1", "A1TZP1"}) {
        SCOPED_TRACE(name);
        messages_.clear();
        host::journal::fail("A10RCA", 9708, 1);
        EXPECT_EQ(answer<Answer0>(name)(), 1);
        host::journal::reset();
        EXPECT_TRUE(reported(9708));
    }
}

// The callout is moved by two points or by one as its points record says; its point elements go
// off the display whatever the answer, and stay in the model for the move.
TEST_F(BranchPredicates, CalloutPointsChooseTheMoveAndTheirElementsAreHidden) {
    give_callout(1);
    for (double first : {3.0, 1.0}) {
        SCOPED_TRACE(first);
        const double reals[4] = {first, 0, 0, 0};
        const int points[2] = {point(1, 0), point(2, 0)}, word = 0;
        int ier = 0;
        ASSERT_EQ(a10mcp(&kModel, &view_, reals, points, &word, &ier), 0);
        for (const auto& [name, three] : {std::pair{"A1TZC3", true}, std::pair{"A1TZC2", false}}) {
            SCOPED_TRACE(name);
            for (int p : points) {
                const int on = 1;
                ASSERT_EQ(gicsho(&kModel, &p, &on, &ier), 0);
            }
            EXPECT_EQ(answer<Answer0>(name)(), (first == 3.0) == three ? 0 : 1);
            for (int p : points) {
                EXPECT_TRUE(exists(p));
                EXPECT_FALSE(shown(p));
            }
        }
    }
}

// The view list's events: the third one handed on once, then cleared.
TEST_F(BranchPredicates, EventPredicatesHandOnTheEventOnce) {
    const int c3 = id("EVENT_C3"), c1 = id("EVENT_C1"), entie = id("ENTIE_C1");
    put("EVENT_C3", 1);
    const int before = events("EVENT_C1");
    EXPECT_EQ(answer<Answer2>("A1TZ94")(&c3, &c1), 0);
    EXPECT_FALSE(has("EVENT_C3"));
    EXPECT_EQ(events("EVENT_C1"), before + 1);
    EXPECT_EQ(answer<Answer2>("A1TZ94")(&c3, &c1), 1);
    EXPECT_EQ(events("EVENT_C1"), before + 1);

    put("EVENT_C3", 1);
    put("ENTIE_C1", 7);
    EXPECT_EQ(answer<Answer2>("A1TZ93")(&c3, &entie), 0);
    EXPECT_FALSE(has("EVENT_C3"));
    EXPECT_EQ(get("ENTIE_C1"), 0);
    put("ENTIE_C1", 7);
    EXPECT_EQ(answer<Answer2>("A1TZ93")(&c3, &entie), 1);
    EXPECT_EQ(get("ENTIE_C1"), 7);
}

// Each pair of declaration predicates runs exactly one of its branches, an undeclared key
// counting as false.
TEST_F(BranchPredicates, DeclarationPairsRunExactlyOneBranch) {
    const struct {
        const char* text;
        bool move_two, filter;
    } cases[] = {
        {"[VLKDRAW]\n", false, false},
        {"[VLKDRAW]\nVLKDRAW.AUXVIEW2.MOVE.TWO_POINTS LOGICAL .FALSE.\n", false, false},
        {"[VLKDRAW]\nVLKDRAW.AUXVIEW2.MOVE.TWO_POINTS LOGICAL .TRUE.\n", true, false},
        {"[VLKDRAW]\nVLKDRAW.AUXVIEW2.FILTER.MSLVUE LOGICAL .TRUE.\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text(c.text));
        EXPECT_EQ(answer<Answer0>("A1TZ98")(), c.move_two ? 1 : 0);
        EXPECT_EQ(answer<Answer0>("A1TZ99")(), c.move_two ? 0 : 1);
        EXPECT_EQ(answer<Answer0>("A1TZFV")(), c.filter ? 1 : 0);
        EXPECT_EQ(answer<Answer0>("A1TZFV1")(), c.filter ? 0 : 1);
    }
    EXPECT_TRUE(messages_.empty());
}

// The turn of the plane by a value is skipped only when the special plane service takes it.
TEST_F(BranchPredicates, PlaneTurnIsSkippedOnlyWhenTheServiceTakesThePlane) {
    const host::Name8 area(viewgen::kPlaneWordsArea);
    int ier = 0;
    giadel(area.data(), &ier, area.size());
    guerjo();
    EXPECT_EQ(answer<Answer0>("A1TZFD")(), 0);
    EXPECT_TRUE(messages_.empty());

    const int plane = point(5, 5);
    viewgen::PlaneWords w{};
    w.plane = plane;
    const int length = int(sizeof w);
    ASSERT_EQ(giawri(area.data(), &length, &w, &ier, area.size()), 0);
    EXPECT_EQ(answer<Answer0>("A1TZFD")(), 0);
    host::drafting::special_plane_service(true);
    EXPECT_EQ(answer<Answer0>("A1TZFD")(), 0);
    const double o[3] = {}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    host::drafting::take_plane(plane, o, u, v);
    EXPECT_EQ(answer<Answer0>("A1TZFD")(), 1);
    giadel(area.data(), &ier, area.size());
}

// A view the module did not make is offered its identification once nothing else is in work.
TEST_F(BranchPredicates, IdentificationIsOfferedOnlyWithNothingElseInWork) {
    const struct {
        const char* set;  // a variable given one value first, or none
        int drxe;
        int answer;
    } cases[] = {{nullptr, 1, 0}, {nullptr, 2, 1}, {"VIEW_VLI", 1, 1}, {"VMOVE_C0", 1, 1}, {"VSCHE_C0", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.set ? c.set : "-") << " " << c.drxe);
        for (const char* k : {"VIEW_VLI", "VMOVE_C0", "VSCHE_C0"}) rows(k, {});
        if (c.set) put(c.set, 1);
        put("VAR_DRXE", c.drxe);
        put("CONTINU5", 1);
        const int before = events("CONTINU5");
        EXPECT_EQ(answer<Answer0>("A1TZV3")(), c.answer);
        EXPECT_FALSE(has("CONTINU5"));
        EXPECT_EQ(events("CONTINU5"), before + (c.answer == 0 ? 1 : 0));
    }
}

}  // namespace
