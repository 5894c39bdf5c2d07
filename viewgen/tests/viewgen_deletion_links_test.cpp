// The views chosen for deletion: kept highlighted while chosen, handed to the next step, and a view
// whose plane carries another view's callout refused, its row taken back.
#include <algorithm>

#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/drafting/view_selection.h"
#include "host/drafting/visual_highlights.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;
using viewtest::kModel;
namespace kind = host::model::kind;

// Two views of the first plane, which holds a drafting line, and a third view on a plane of its
// own.
const char* const kLinkedModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "dline 0 0 10 0\n"
    "view 1 0 100 0 50 150 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 200 0 150 250 50 -50\n";

constexpr const char* kLevel = "VLK_AUXVIEW2_FR6";

class DeletionLinks : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kLinkedModel, {});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        const hd::Program* p = hd::program("VIEWGEN");
        hd::open_segment(*p, 0);
        hd::open_segment(*p, p->segment_named("VIEW"));
        auto& m = *host::model::slot(1);
        for (int v = 0; (v = host::model::next_element(m, v, kind::kView)) != 0;) views_.push_back(v);
        line_ = host::model::next_element(m, 0, kind::kDrawLine);
        ASSERT_EQ(views_.size(), 3u);
        // The second view, made with options, has its callout on the line of the plane it shares
        // with the first view.
        const char blank[1] = {' '};
        const int one = 1, zero = 0, len = 0, size = 80, none = 0, type = 3;
        ASSERT_EQ(a10cop(&kModel, &views_[1], &one, blank, &len, &zero, "IEXACTP ", "IGRATT  ", &size, &ier, 1, 8, 8), 0);
        const double dir[3] = {1, 0, 0};
        ASSERT_EQ(a10cca(&kModel, &views_[1], &none, &type, &line_, dir, &ier), 0);
        // Rows name views by their identification texts.
        for (std::size_t i = 0; i < views_.size(); ++i) host::model::set_element_name(m, 30, row(i), views_[i]);
        ASSERT_EQ(hmkcre("        ", "COLUMN  ", host::Name8("VAL1").data(), &ier, 8, 8, 8), 0);
        for (std::size_t i = 0; i < views_.size(); ++i) append("VAL1", row(i));
        put("VAR_VIEW", views_[2]);
        tid0_ = viewtest::step_address<int (*)()>("A1TID0");
        ASSERT_TRUE(tid0_);
    }
    void TearDown() override {
        // An emptied list frees the views handed over.
        host::drafting::set_functional_level(kLevel, true);
        choose({});
        tid0_();
        for (int v : views_) set_highlight(v, 0);
        host::drafting::set_functional_level(kLevel, false);
        guerjo();
        ViewTest::TearDown();
    }
    static std::string row(std::size_t i) {
        std::string r = " ";
        r += char('A' + i);
        r.resize(80, ' ');
        return r;
    }
    static void append(const char* key, const std::string& text) {
        hd::fields().by_key(key)->values.push_back(hd::Value{hd::kText, 0, 0, text});
    }
    static void choose(std::initializer_list<std::size_t> rows) {
        auto& f = *hd::fields().by_key("LST1");
        f.values.clear();
        for (std::size_t i : rows) f.values.push_back(hd::Value{hd::kText, 0, 0, row(i)});
    }
    static int number(int view) {
        int ref = 0, n = 0, ier = 0;
        giucnz(&view, &ref, &ier);
        auxnum(&ref, &n, &ier);
        return n;
    }
    static bool lit(int view) { return host::drafting::visually_highlighted(number(view)); }
    static void set_highlight(int view, int flag) {
        int words[5] = {0, 0, 0, number(view), 0}, ier = 0;
        vemsel(words, &flag, &ier);
    }
    bool reported(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    static std::size_t chosen_rows() { return hd::fields().by_key("LST1")->values.size(); }
    std::vector<int> views_;
    int line_ = 0;
    int (*tid0_)() = nullptr;
};

// Without the level the view in work is checked: the first view carries the second one's
// callout and is refused; the others are not.
TEST_F(DeletionLinks, TheViewInWorkIsRefusedWhenAnotherViewIsCalledOutOnIt) {
    for (std::size_t i : {0u, 1u, 2u}) {
        SCOPED_TRACE(i);
        messages_.clear();
        put("VAR_VIEW", views_[i]);
        EXPECT_EQ(tid0_(), 0);
        EXPECT_EQ(reported(21171), i == 0);
        EXPECT_TRUE(lit(views_[i]));
        set_highlight(views_[i], 0);
    }
}

// Only the views of the checked view's plane count: a callout drawn there for a view of another
// plane does not keep the view from being deleted.
TEST_F(DeletionLinks, ACalloutForAViewOfAnotherPlaneIsNoLink) {
    int ier = 0;
    const char blank[1] = {' '};
    const int one = 1, zero = 0, len = 0, size = 80, none = 0, type = 3;
    ASSERT_EQ(a10dca(&kModel, &views_[1], &ier), 0);
    ASSERT_EQ(a10cop(&kModel, &views_[2], &one, blank, &len, &zero, "IEXACTP ", "IGRATT  ", &size, &ier, 1, 8, 8), 0);
    const double dir[3] = {1, 0, 0};
    ASSERT_EQ(a10cca(&kModel, &views_[2], &none, &type, &line_, dir, &ier), 0);
    put("VAR_VIEW", views_[0]);
    EXPECT_EQ(tid0_(), 0);
    EXPECT_FALSE(reported(21171));
    set_highlight(views_[0], 0);
}

TEST_F(DeletionLinks, ChosenViewsStayLitAndAreHandedOn) {
    host::drafting::set_functional_level(kLevel, true);
    choose({2});
    EXPECT_EQ(tid0_(), 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(lit(views_[2]));

    // A linked view chosen next is refused and its row taken back.
    choose({2, 0});
    EXPECT_EQ(tid0_(), 0);
    EXPECT_TRUE(reported(21171));
    EXPECT_EQ(chosen_rows(), 1u);
    EXPECT_FALSE(lit(views_[0]));

    // A view no longer chosen goes dark, as the views handed over say; the list emptied ends the
    // choice.
    messages_.clear();
    choose({2, 1});
    EXPECT_EQ(tid0_(), 0);
    EXPECT_TRUE(lit(views_[1]));
    choose({2});
    EXPECT_EQ(tid0_(), 0);
    EXPECT_FALSE(lit(views_[1]));
    EXPECT_TRUE(lit(views_[2]));
    choose({});
    EXPECT_EQ(tid0_(), 1);
    EXPECT_FALSE(lit(views_[2]));
    EXPECT_TRUE(messages_.empty());
}

// Every listed view chosen: the last choice is taken back and nothing is checked.
TEST_F(DeletionLinks, ChoosingEveryListedViewTakesTheLastBack) {
    host::drafting::set_functional_level(kLevel, true);
    choose({2, 1, 0});
    EXPECT_EQ(tid0_(), 0);
    EXPECT_EQ(chosen_rows(), 2u);
    EXPECT_FALSE(reported(21171));
}

// The views handed over are one stack at most whatever call fails: leaving the list frees all
// that the check kept.
TEST_F(DeletionLinks, AFailureAtAnyCallLeavesNoStackThatLeavingTheListMisses) {
    host::drafting::set_functional_level(kLevel, true);
    const auto leave = viewtest::step_address<int (*)()>("A1TBVD");
    ASSERT_NE(leave, nullptr);
    for (const auto& next : {std::initializer_list<std::size_t>{2, 1}, {2, 0}}) {
        std::size_t lists = 0;
        viewtest::sweep(
            {"RAVARO", "GMIPTR", "GMIKEY", "GIRAD1", "GIRVIE", "VEMSEL", "GISVI1", "A10RJO",
             "A10RCA", "GUSREA", "GUSINI", "GUSPUS", "GUSINF", "GMOPTR", "GMOMVI", "GMOMDR"},
            [&] {
                leave();
                lists = host::host_storage_counts().lists;
                choose({2});
                ASSERT_EQ(tid0_(), 0);
                choose(next);
            },
            [&](int*) { return tid0_(); },
            [&](int, int, const char* routine) {
                leave();
                guerjo();
                EXPECT_EQ(host::host_storage_counts().lists, lists) << routine;
            });
    }
}

TEST_F(DeletionLinks, AFailingHostCallIsReported) {
    host::drafting::set_functional_level(kLevel, true);
    choose({2});
    host::journal::fail("GIRAD1", 7001);
    EXPECT_EQ(tid0_(), 0);
    EXPECT_TRUE(reported(7001));
    EXPECT_FALSE(lit(views_[2]));
}

}  // namespace

namespace {

// A failure at any host call the check makes is reported, whichever choice is in work.
TEST_F(DeletionLinks, EveryFailingHostCallIsReported) {
    host::drafting::set_functional_level(kLevel, true);
    for (const char* routine : {"RAVARO", "GMIPTR", "GMIKEY", "GIRAD1", "GIRVIE", "VEMSEL", "GISVI1", "A10RJO",
                                "A10RCA", "GUSREA", "GUSINI", "GUSPUS", "GMOMVI", "GMOMDR"}) {
        SCOPED_TRACE(routine);
        // The linked view chosen after another one: its row goes, and the views are handed on.
        choose({2});
        ASSERT_EQ(tid0_(), 0);
        messages_.clear();
        choose({2, 0});
        host::journal::fail(routine, 7001);
        EXPECT_EQ(tid0_(), 0);
        EXPECT_TRUE(reported(7001));
        host::journal::reset();
        guerjo();
    }
}

}  // namespace
