// The update indicator and date written into the views of the user list, or into the current view
// when the list is empty; and the identification fields for the kind of the view in work.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/drafting/records.h"
#include "host/drafting/sections.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using UpdateMarksStep = int (*)();
namespace hd = host::dialogue;

class UpdateMarks : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n"
              "bplane 0 0 0 1 0 0 0 1 0\nview 1 0 200 0 150 250 50 -50\n",
              {"VAR_VIEW", "IND_NEC", "DAT_NEC", "VAR_POIN"}, {"LST_US", "IND_US", "IDENT_ST", "RG1VALU1", "CSEPAR"});
        views_ = views();
        ASSERT_EQ(views_.size(), 2u);
        put("IND_NEC", 1);
        put("DAT_NEC", 20261228);
    }
    // A row of the user list: the element's code and its kind, 'V' a view, 'D' a drawing.
    static void listed(std::initializer_list<std::pair<int, char>> rows) {
        hd::Field* f = hd::fields().by_key("LST_US");
        f->values.clear();
        for (const auto& [elem, kind] : rows) {
            std::string marker(8, ' ');
            std::memcpy(marker.data(), &elem, sizeof elem);
            marker[4] = kind;
            f->values.push_back(hd::Value{hd::kText, 0, 0, marker});
        }
    }
    static int date_of(int view) {
        int indicator = 0, date = 0, ier = 0;
        EXPECT_EQ(a10rvi(&kModel, &view, &indicator, &date, &ier), 0);
        return date;
    }
    static UpdateMarksStep step(const char* name) {
        const auto f = viewtest::step_address<UpdateMarksStep>(name);
        EXPECT_TRUE(f) << name;
        return f;
    }
    bool shown(const std::string& what) const {
        return std::any_of(messages_.begin(), messages_.end(),
                           [&](const std::string& m) { return m.find(what) != std::string::npos; });
    }
    std::string all() const {
        std::string s;
        for (const auto& m : messages_) s += m + "\n";
        return s;
    }
    std::vector<int> views_;
};

TEST_F(UpdateMarks, TheViewsOfTheListAreMarked) {
    int draft = 0, ier = 0;
    ASSERT_EQ(gircdr(&kModel, &draft, &ier), 0);
    listed({{draft, 'D'}, {views_[1], 'V'}});
    EXPECT_EQ(step("A1TEUS")(), 0);
    // Only the view row counts; the computation cleared its indicator and kept the date.
    EXPECT_EQ(date_of(views_[0]), 0);
    EXPECT_EQ(date_of(views_[1]), 20261228);
    EXPECT_TRUE(shown("Message 21187 ")) << all();
    EXPECT_TRUE(shown("1")) << all();
    EXPECT_TRUE(hd::fields().by_key("LST_US")->values.empty());
}

TEST_F(UpdateMarks, AnEmptyListMarksTheCurrentView) {
    int ier = 0;
    ASSERT_EQ(gicvie(&kModel, &views_[1], &ier), 0);
    EXPECT_EQ(step("A1TEUS")(), 0);
    EXPECT_EQ(date_of(views_[0]), 0);
    EXPECT_EQ(date_of(views_[1]), 20261228);
    EXPECT_TRUE(shown("Message 21187 ")) << all();
}

TEST_F(UpdateMarks, AFailureKeepsTheListAndPutsTheMarkerBack) {
    listed({{views_[0], 'V'}});
    for (const char* routine : {"GUEUSE", "GMOPTR", "A10MVS", "A10COM"}) {
        SCOPED_TRACE(routine);
        messages_.clear();
        host::journal::fail(routine, 9708, 1);
        EXPECT_EQ(step("A1TEUS")(), 0);
        host::journal::reset();
        EXPECT_TRUE(shown("9708")) << all();
        EXPECT_FALSE(shown("Message 21187 "));
        EXPECT_EQ(hd::fields().by_key("LST_US")->values.size(), 1u);
    }
}

TEST_F(UpdateMarks, TheIdentificationFieldsFollowTheViewInWork) {
    hd::panels().create("PANEL8", "FIELD", "RG1VALU1");
    put("VAR_VIEW", views_[0]);
    EXPECT_EQ(step("A1TLI1")(), 0);
    EXPECT_TRUE(messages_.empty()) << all();
    EXPECT_FALSE(hd::fields().by_key("IDENT_ST")->values.empty());
    EXPECT_FALSE(hd::fields().by_key("RG1VALU1")->values.empty());

    hd::fields().by_key("IDENT_ST")->values.clear();
    host::journal::fail("A10RJO", 9708, 1);
    EXPECT_EQ(step("A1TLI1")(), 1);
    host::journal::reset();
    EXPECT_TRUE(shown("9708")) << all();
    EXPECT_TRUE(hd::fields().by_key("IDENT_ST")->values.empty());
}

}  // namespace
