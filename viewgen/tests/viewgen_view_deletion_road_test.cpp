// "Del" on the view function's actions panel, played as scripts from "ACT VIEW": the view in work
// deleted once confirmed, or, with the auxiliary views' feature, the views chosen in the deletion
// list deleted one by one.
#include <algorithm>

#include "host/drafting/services.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;

constexpr const char* kLevel = "VLK_AUXVIEW2_FR6";

// Two views of one draft on planes of their own.
const char* kDeletionModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 100 0 50 150 50 -50\n";

class DeletionRoad : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kDeletionModel, {});
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        views_ = views();
        ASSERT_EQ(views_.size(), 2u);
        // Views are named A and B; a row of the deletion list names its view by that text.
        auto& m = *host::model::slot(1);
        for (std::size_t i = 0; i < views_.size(); ++i) {
            const std::string name(1, char('A' + i));
            const int len = 1;
            ASSERT_EQ(gicide(&kModel, &views_[i], &len, name.data(), &ier, name.size()), 0);
            std::string row = " " + name;
            row.resize(80, ' ');
            host::model::set_element_name(m, 30, row, views_[i]);
        }
        ASSERT_EQ(gicvie(&kModel, &views_[0], &ier), 0);
    }
    void TearDown() override {
        host::drafting::set_functional_level(kLevel, false);
        host::journal::reset();
        // The module keeps the views handed over by the list check until the next check or until
        // the "Del" list is left: leaving it here gives the stack back.
        using Leave = int (*)();
        if (const auto leave = viewtest::step_address<Leave>("A1TBVD")) leave();
        guerjo();
        ViewTest::TearDown();
    }
    int play(const std::string& script) {
        messages_.clear();
        int ier = 0;
        host::dialogue::play("VIEWGEN", script, "delete.dlg", &ier);
        if (ier != 0) messages_.push_back(host::error_message(ier));
        return ier;
    }
    bool reported(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    std::string all() const {
        std::string s;
        for (const auto& m : messages_) s += m + "\n";
        return s;
    }
    std::vector<int> views_;
};

struct SelectedCase {
    const char* name;
    int injected;
    bool deleted;
};

class SelectedDeletion : public DeletionRoad, public ::testing::WithParamInterface<SelectedCase> {};

// Without the feature the deletion is of the view in work, once the user goes on; a deletion the
// host refuses keeps the view and reports the host's error instead of the closing message.
TEST_P(SelectedDeletion, TheViewInWorkIsDeletedOnceConfirmed) {
    const SelectedCase& c = GetParam();
    if (c.injected) host::journal::fail("A10DVI", c.injected);
    ASSERT_EQ(play("menu ACT VIEW\nchoose VDELE_C0\nchoose PASS\nchoose CONTINU2\nleave\nquit\n"), 0) << all();
    const auto after = views();
    EXPECT_EQ(std::find(after.begin(), after.end(), views_[0]) == after.end(), c.deleted) << all();
    EXPECT_NE(std::find(after.begin(), after.end(), views_[1]), after.end());
    EXPECT_EQ(reported(21005), c.deleted) << all();
    if (c.injected) {
        EXPECT_TRUE(reported(c.injected)) << all();
    }
}

INSTANTIATE_TEST_SUITE_P(ViewInWork, SelectedDeletion,
                         ::testing::Values(SelectedCase{"Deleted", 0, true}, SelectedCase{"Refused", 9713, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// While the deletion of the view in work awaits its confirmation, another view picked becomes
// current and the deletion is handed back to start again on it; nothing is deleted.
TEST_F(DeletionRoad, AViewPickedBeforeTheConfirmationHandsTheDeletionBack) {
    host::journal::record(true);
    ASSERT_EQ(play("menu ACT VIEW\nchoose VDELE_C0\nchoose PASS\npick VUES " + std::to_string(views_[1]) +
                   "\nevent VAR_SORT\nleave\nquit\n"),
              0)
        << all();
    const int confirmed = host::journal::count("GIOK");
    host::journal::reset();
    EXPECT_EQ(views(), views_) << all();
    EXPECT_FALSE(reported(21005)) << all();
    int ier = 0, cur[7] = {};
    ASSERT_EQ(gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier), 0);
    EXPECT_EQ(cur[4], views_[1]);
    EXPECT_EQ(confirmed, 1);
}

// With the feature the deletion panel lists the draft's views; the one picked is chosen in the
// list, and on "OK" its row is taken, the view deleted and the list made again without it.
TEST_F(DeletionRoad, AViewChosenInTheListIsDeletedAndLeavesTheList) {
    host::drafting::set_functional_level(kLevel, true);
    host::journal::record(true);
    ASSERT_EQ(play("menu ACT VIEW\nchoose VDELE_C0\nchoose PASS\npick VIEW_SUP " + std::to_string(views_[1]) +
                   "\nchoose CMD1CHO2\nchoose DEL_OK\nevent VAR_VIEW\nleave\nquit\n"),
              0)
        << all();
    const auto after = views();
    EXPECT_EQ(after, std::vector<int>{views_[0]}) << all();
    EXPECT_TRUE(reported(21005)) << all();
    // The list was made when the panel was built and again after the deletion.
    EXPECT_GE(host::journal::count("GISVI1"), 2);
}

// A deletion the host refuses in the list form names the view kept and raises the refusal, whose
// reason the dialogue then tells.
TEST_F(DeletionRoad, AViewTheHostRefusesToDeleteIsKeptWithItsReason) {
    host::drafting::set_functional_level(kLevel, true);
    host::journal::fail("A10DVI", 5071);
    ASSERT_EQ(play("menu ACT VIEW\nchoose VDELE_C0\nchoose PASS\npick VIEW_SUP " + std::to_string(views_[1]) +
                   "\nchoose CMD1CHO2\nchoose DEL_OK\nevent VAR_VIEW\nchoose SORT\nleave\nquit\n"),
              0)
        << all();
    EXPECT_EQ(views(), views_) << all();
    EXPECT_TRUE(reported(21173)) << all();
    EXPECT_FALSE(reported(21005)) << all();
}

}  // namespace
