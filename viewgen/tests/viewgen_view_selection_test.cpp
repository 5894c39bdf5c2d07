// What a pick in the drawing names: the view of a callout made current with its code, a line the
// view in work drew coded by its 3D element's switches, a pick while another view is current; the
// step on its variables, from a script, under failing host calls; a view announced to the
// visualisation.
#include "host/drafting/records.h"
#include "host/drafting/view_records.h"
#include "host/drafting/view_selection.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;
namespace kind = host::model::kind;

// Draft D1: plane 1 with view 1, two drafting lines and two points on it; plane 2 with view 2 and a
// point. Draft D2: plane 3 with view 3 and a drafting line on it. Then a 3D line.
const char* const kSelectionModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "dline 0 0 10 0\n"
    "dline 0 5 10 5\n"
    "dpoint 3 3\n"
    "dpoint 4 4\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 100 0 50 150 50 -50\n"
    "dpoint 5 5\n"
    "draft D2\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "dline 1 1 2 2\n"
    "line 0 0 0 10 0 0\n";

using Classify = int (*)(const int*, int*, int*, int*);

class ViewSelection : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kSelectionModel, {"VAR_VIEW", "VAR_PLAN", "VAR_DRXE", "C0M_SWIT", "C0M_LAEC", "VUE_CREE"});
        for (const char* item : {"VUES", "VAR_SORT"}) hd::fields().declare(item, 5, {});
        const auto& m = *host::model::slot(1);
        for (int v = 0; (v = host::model::next_element(m, v, kind::kView)) != 0;) views_.push_back(v);
        for (int e = 0; (e = host::model::next_element(m, e, kind::kDrawLine)) != 0;) lines_.push_back(e);
        for (int p = 0; (p = host::model::next_element(m, p, kind::kPlane)) != 0;) planes_.push_back(p);
        for (int e = 0; (e = host::model::next_element(m, e, kind::kDrawPoint)) != 0;) points_.push_back(e);
        source_ = host::model::next_element(m, 0, kind::kLine);
        ASSERT_EQ(points_.size(), 3u);
        ASSERT_EQ(views_.size(), 3u);
        ASSERT_EQ(lines_.size(), 3u);
        ASSERT_EQ(planes_.size(), 3u);
        work_in(0);
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        classify_ = viewtest::routine<Classify>("A1SG99");
        ASSERT_NE(classify_, nullptr);
    }
    // View i current and in work, with its draft and plane.
    void work_in(std::size_t i) {
        int ier = 0, draft = 0, ws = 0, filter = 0, plane = 0, set = 0, mirror = 0, flag = 0;
        double scale = 0, angle = 0, origin[2] = {}, window[4] = {};
        ASSERT_EQ(girvie(&kModel, &views_[i], &draft, &ws, &filter, &plane, &set, &scale, &mirror, &angle, origin,
                         window, &flag, &ier),
                  0);
        ASSERT_EQ(gicdrf(&kModel, &draft, &ier), 0);
        ASSERT_EQ(gicvie(&kModel, &views_[i], &ier), 0);
        ASSERT_EQ(gicbpl(&kModel, &planes_[i], &ier), 0);
        put("VAR_VIEW", views_[i]);
        put("VAR_PLAN", planes_[i]);
        put("VAR_DRXE", 2);
    }
    // The callout of a view of a kind on a drafting element.
    static void callout(int view, int type, int elem) {
        const double dir[3] = {1, 0, 0};
        const int none = 0;
        int ier = 0;
        ASSERT_EQ(a10cca(&kModel, &view, &none, &type, &elem, dir, &ier), 0);
    }
    static int current() {
        int c[6] = {}, ier = 0;
        gircur(&kModel, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &ier);
        return c[4];
    }
    static void pick(int elem) {
        hd::Field* f = hd::fields().by_key("VUES");
        f->element = elem;
        f->second = 0;
        hd::fields().latest_pick = f->id;
    }
    bool reported(int number) const {
        for (const std::string& m : messages_)
            if (viewtest::shows(m, number)) return true;
        return false;
    }
    std::vector<int> views_, lines_, planes_, points_;
    int source_ = 0;
    Classify classify_ = nullptr;
};

// The callout's view becomes current, whatever view is in work; its kind gives the code.
TEST_F(ViewSelection, ACalloutPickMakesItsViewCurrent) {
    const std::pair<int, int> cases[] = {{1, 2}, {2, 8}, {3, 6}, {4, 8}};
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        work_in(0);
        callout(views_[1], type, lines_[0]);
        int code = 0, state = 0, ier = -1;
        EXPECT_EQ(classify_(&lines_[0], &code, &state, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(code, expected);
        EXPECT_EQ(state, 2);
        EXPECT_EQ(current(), views_[1]);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ViewSelection, ACalloutOfAViewOfAnotherDraftIsToldAndStillTaken) {
    callout(views_[2], 1, lines_[2]);
    int code = 0, state = 0, ier = -1;
    EXPECT_EQ(classify_(&lines_[2], &code, &state, &ier), 0);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(current(), views_[2]);
    EXPECT_TRUE(reported(21036));
}

// A point callout drawn by its two display points alone, as an auxiliary view's is: a pick on
// either names its view.
TEST_F(ViewSelection, ADisplayPointOfACalloutNamesItsView) {
    const double dir[3] = {1, 0, 0}, reals[4] = {1, 0, 0, 0};
    const int none = 0, type = 1, points[2] = {points_[0], points_[1]};
    int ier = 0;
    ASSERT_EQ(a10cca(&kModel, &views_[1], &none, &type, &none, dir, &ier), 0);
    ASSERT_EQ(a10mcp(&kModel, &views_[1], reals, points, &none, &ier), 0);
    for (int p : points) {
        work_in(0);
        int code = 0, state = 0;
        EXPECT_EQ(classify_(&p, &code, &state, &ier), 0) << ier;
        EXPECT_EQ(code, 2);
        EXPECT_EQ(state, 2);
        EXPECT_EQ(current(), views_[1]);
    }
    EXPECT_TRUE(messages_.empty());
}

// With no view current, as after the current view was deleted, a callout still names its view.
TEST_F(ViewSelection, ACalloutPickWithNoViewCurrentTakesItsView) {
    callout(views_[1], 3, lines_[0]);
    int ier = 0;
    ASSERT_EQ(a10dvi(&kModel, &views_[2], &ier), 0);
    ASSERT_EQ(gicvie(&kModel, &views_[0], &ier), 0);
    ASSERT_EQ(a10dvi(&kModel, &views_[0], &ier), 0);
    ASSERT_EQ(current(), 0);
    int code = 0, state = 0;
    EXPECT_EQ(classify_(&lines_[0], &code, &state, &ier), 0) << ier;
    EXPECT_EQ(code, 6);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(current(), views_[1]);
    EXPECT_TRUE(messages_.empty());
}

// Picks that name no view: only a pick while another view than the one in work is current asks
// the dialogue to go on.
TEST_F(ViewSelection, OtherPicksNameNoView) {
    const struct {
        const char* name;
        std::size_t line;  // 9: the 3D line
        std::size_t in_work, current;
        int state;
    } cases[] = {
        {"PlainLineOfTheViewInWork", 1, 0, 0, 1},
        {"PlainLineWhileAnotherViewIsCurrent", 1, 0, 1, 2},
        {"LineOnAnotherPlane", 1, 1, 1, 1},
        {"SpaceElement", 9, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        work_in(c.in_work);
        int ier = 0;
        ASSERT_EQ(gicvie(&kModel, &views_[c.current], &ier), 0);
        const int elem = c.line == 9 ? source_ : lines_[c.line];
        int code = 0, state = 0;
        EXPECT_EQ(classify_(&elem, &code, &state, &ier), 0);
        EXPECT_EQ(code, -1);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(current(), views_[c.current]);
    }
    EXPECT_TRUE(messages_.empty());
}

// The identification text of the view in work is named in the drafting mode only; the text of a
// view on another plane makes that view current when it was made with options.
TEST_F(ViewSelection, AnIdentificationTextNamesItsView) {
    const int one = 1;
    int ier = 0, text = 0;
    double at[2] = {};
    ASSERT_EQ(a10ctx(&kModel, &views_[0], &one, &one, &one, &points_[0], &text, at, &ier), 0);
    ASSERT_EQ(a10ctx(&kModel, &views_[1], &one, &one, &one, &points_[2], &text, at, &ier), 0);
    const struct {
        const char* name;
        std::size_t point;
        int drxe;
        bool options;
        int code, state;
        std::size_t current;
    } cases[] = {
        {"TextOfTheViewInWork", 0, 2, false, 3, 2, 0},
        {"OutsideTheDraftingMode", 0, 1, false, -1, 1, 0},
        {"AnotherPoint", 1, 2, false, -1, 1, 0},
        {"TextOfAViewWithoutOptions", 2, 2, false, -1, 1, 0},
        {"TextOfAViewWithOptions", 2, 2, true, -1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        work_in(0);
        put("VAR_DRXE", c.drxe);
        if (c.options) {
            const char blank[1] = {' '};
            const int zero = 0, len = 0, size = 80;
            ASSERT_EQ(a10cop(&kModel, &views_[1], &one, blank, &len, &zero, "IEXACTP ", "IGRATT  ", &size, &ier, 1, 8, 8),
                      0);
        }
        int code = 0, state = 0;
        EXPECT_EQ(classify_(&points_[c.point], &code, &state, &ier), 0) << ier;
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(current(), views_[c.current]);
    }
    EXPECT_TRUE(messages_.empty());
}

// A line the view in work drew from a 3D element: coded by the switch lists that hold it.
TEST_F(ViewSelection, ALineDrawnByTheViewIsCodedByItsSwitches) {
    int ier = 0;
    const int one = 1, two = 2, date = 20261228;
    int status = 0;
    ASSERT_EQ(a10mvi(&kModel, &views_[0], &one, &date, &ier), 0);
    ASSERT_EQ(a10com(&kModel, &two, &status, &ier), 0) << ier;
    int drawn = 0;
    ASSERT_EQ(a10lsd(&kModel, &views_[0], &source_, &drawn, &ier), 0);
    ASSERT_NE(drawn, 0);
    int size = 0, count = 0, line = 0;
    const int first = 1;
    ASSERT_EQ(gusinf(&drawn, &size, &count, &ier), 0);
    ASSERT_GE(count, 1);
    ASSERT_EQ(host::read_handle(drawn, first, &line, &ier), 0);
    gusend(&drawn, &ier);
    using Write = int (*)(const int*, const int*, const int*, int*);
    const struct {
        const char* name;
        Write list;
        int code, state;
    } cases[] = {{"OnNoList", nullptr, -1, 1}, {"OnTheProjectionList", a10msp, 6, 2},
                 {"OnTheCutList", a10mss, 7, 2}, {"OnTheHiddenLineList", a10msh, 7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto erase : {a10dsp, a10dss, a10dsh}) erase(&kModel, &views_[0], &ier);
        guerjo();
        if (c.list) {
            int stack = 0, at = 0;
            gusini(&size, &stack, &ier);
            host::push_handle(stack, source_, &ier, &at);
            ASSERT_EQ(c.list(&kModel, &views_[0], &stack, &ier), 0);
            gusend(&stack, &ier);
        }
        work_in(0);
        int code = 0, state = 0;
        EXPECT_EQ(classify_(&line, &code, &state, &ier), 0) << ier;
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(state, c.state);
    }
}

// The step writes the code and raises the event only when the dialogue is to go on, else takes a
// raised event back.
TEST_F(ViewSelection, TheStepWritesTheCodeAndTheEvent) {
    callout(views_[1], 3, lines_[0]);
    pick(lines_[0]);
    int answer = -1, ier = 0;
    ASSERT_EQ(hd::call_step("VIEWGEN", "A1TG99", &answer, &ier), 0) << ier;
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(get("C0M_SWIT"), 6);
    int count = 0;
    const int sort = id("VAR_SORT");
    ASSERT_EQ(gmiqva(&sort, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    work_in(0);
    pick(lines_[1]);
    ASSERT_EQ(hd::call_step("VIEWGEN", "A1TG99", &answer, &ier), 0);
    EXPECT_EQ(get("C0M_SWIT"), -1);
    ASSERT_EQ(gmiqva(&sort, &count, &ier), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(messages_.empty());
}

// Each host call of the step failing in turn is reported once; the code stays unwritten when the
// failure comes before it.
TEST_F(ViewSelection, AFailingCallIsReportedOnce) {
    callout(views_[1], 1, lines_[0]);
    viewtest::sweep(
        {"GMISEL", "GIRTPS", "A10RCJ", "A10RCA", "GIRVIE", "GICVIE", "A10RCT", "GMOKEY", "GMOEVT"},
        [&] {
            work_in(0);
            pick(lines_[0]);
            hd::fields().by_key("C0M_SWIT")->values.clear();
            messages_.clear();
        },
        [&](int* reported) {
            int answer = -1, ier = 0;
            hd::call_step("VIEWGEN", "A1TG99", &answer, &ier);
            *reported = int(messages_.size());
            return answer;
        },
        [&](int r, int reported, const char* routine) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(reported, 1);
            if (std::string_view(routine) != "GMOEVT") {
                EXPECT_FALSE(has("C0M_SWIT"));
            }
        });
}

// A pick in the drawing as the first step of "ACT VIEW" makes the callout's view current.
TEST_F(ViewSelection, AScriptPickActivatesTheCalloutsView) {
    callout(views_[1], 1, lines_[0]);
    const std::string script = "menu ACT VIEW\npick VUES " + std::to_string(lines_[0]) + "\nleave\nquit\n";
    int ier = 0;
    ASSERT_EQ(hd::play("VIEWGEN", script, "select.dlg", &ier), 0) << host::error_message(ier);
    EXPECT_EQ(current(), views_[1]);
}

// On a drawing without views a pick names nothing and reports nothing.
TEST_F(ViewSelection, WithoutViewsAPickNamesNothing) {
    // A second start must not keep this fixture's sink as the one to put back.
    host::set_message_sink(previous_sink_);
    start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 10 0\ntext 1 1 0 \"T\"\n",
          {"VAR_VIEW", "VAR_PLAN", "VAR_DRXE", "C0M_SWIT", "C0M_LAEC"});
    for (const char* item : {"VUES", "VAR_SORT"}) hd::fields().declare(item, 5, {});
    int ier = 0;
    ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
    const auto& m = *host::model::slot(1);
    int plane = 0;
    ASSERT_EQ(girbpl(&kModel, &plane, &ier), 0);
    put("VAR_PLAN", plane);
    put("VAR_DRXE", 2);
    for (int k : {kind::kDrawLine, kind::kAnnotation}) {
        SCOPED_TRACE(k);
        const int elem = host::model::next_element(m, 0, k);
        ASSERT_NE(elem, 0);
        pick(elem);
        int answer = -1;
        ASSERT_EQ(hd::call_step("VIEWGEN", "A1TG99", &answer, &ier), 0);
        EXPECT_EQ(get("C0M_SWIT"), -1);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ViewSelection, TheViewAnnouncedIsTheOneAsked) {
    using Announce = int (*)(const int*, int*);
    const auto announce = viewtest::routine<Announce>("A1SG20");
    ASSERT_NE(announce, nullptr);
    put("VUE_CREE", views_[1]);
    int ier = 0;
    for (const auto& [mode, view] : {std::pair{1, views_[1]}, std::pair{0, views_[0]}, std::pair{2, views_[0]}}) {
        EXPECT_EQ(announce(&mode, &ier), 0);
        EXPECT_EQ(host::drafting::visualised_element(), view);
    }
    host::journal::fail("GIUCNV", 9708);
    const int zero = 0;
    EXPECT_EQ(announce(&zero, &ier), 1);
    EXPECT_EQ(ier, 9708);
    guerjo();
    // Failures of the announcement itself are not the caller's.
    host::journal::fail("VISEN2", 9708);
    const int one = 1;
    EXPECT_EQ(announce(&one, &ier), 0);
}

}  // namespace
