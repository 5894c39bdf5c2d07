// "Update" played as a script: the user panel built and its list filled, the current view chosen
// by its line, and the update request that works out the needs of computing it.
#include <cstring>
#include <string>
#include <vector>

#include "host/drafting/resources.h"
#include "host/drafting/view_records.h"
#include "host/drafting/internal.h"
#include "host/drafting/update_dates.h"
#include "host/model/internal.h"
#include "view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;

class UpdateViewsRoad : public viewtest::ViewTest {
protected:
    void TearDown() override {
        host::drafting::reset_resources();
        ViewTest::TearDown();
    }
    std::string all_messages() const {
        std::string all;
        for (const auto& m : messages_) all += m + "\n";
        return all;
    }
};

TEST_F(UpdateViewsRoad, TheCurrentViewIsChosenAndItsNeedsWorkedOut) {
    start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\nline 0 0 0 10 0 0\n", {});
    int ier = 0;
    const int view = views().at(0);
    viewtest::made_from_3d(view);
    ASSERT_EQ(gicvie(&kModel, &view, &ier), 0);
    host::drafting::set_session_model(1, "SHEET", true);
    ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
    const std::string script = viewtest::read_script(std::string(kScriptDir) + "/update_views.dlg");
    host::journal::record(true);
    ASSERT_EQ(hd::play("VIEWGEN", script, "update_views.dlg", &ier), 0) << host::error_message(ier);
    EXPECT_EQ(host::journal::count("A10CIR"), 1);
    host::journal::reset();
    EXPECT_NE(all_messages().find("Error 21215 "), std::string::npos) << all_messages();
    EXPECT_EQ(all_messages().find("Error 9"), std::string::npos) << all_messages();
}

// The update panel's steps on the VIEW segment's variables, with the list of two views shown.
class UpdatePanelSteps : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\nview 1 0 0 0 -50 50 50 -50\n"
              "draft D2\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\nline 0 0 0 10 5 0\n",
              {});
        open_view_function();
        int ier = 0;
        const auto& m = *host::model::slot(kModel);
        for (int v = 0; (v = host::model::next_element(m, v, host::model::kind::kView)) != 0;) all_views_.push_back(v);
        ASSERT_EQ(all_views_.size(), 3u);
        // The first draft, and its second view, are current.
        int own_draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
        double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
        ASSERT_EQ(girvie(&kModel, &all_views_[1], &own_draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle,
                         origin, frame, &flag, &ier), 0);
        ASSERT_EQ(gicdrf(&kModel, &own_draft, &ier), 0);
        ASSERT_EQ(gicvie(&kModel, &all_views_[1], &ier), 0);
        hd::panels().create("", "SESSION", "SESSION");
        viewtest::set_presentation(0);
        put("VAR_TRAN", 1);
        rows("IND_US", {marker(all_views_[0]), marker(all_views_[1])});
        hd::fields().by_key("LST_US")->values.clear();
        messages_.clear();
    }
    static int step(const char* name) {
        auto f = viewtest::step_address<int (*)()>(name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f() : -1;
    }
    // A line of the list as the update-views list writes it: the view's code, then "V".
    static std::string marker(int view) {
        std::string m(8, ' ');
        std::memcpy(m.data(), &view, sizeof view);
        m[4] = 'V';
        return m;
    }
    static void rows(const char* key, const std::vector<std::string>& texts) {
        hd::Field* f = hd::fields().by_key(key);
        f->values.clear();
        for (const auto& t : texts) f->values.push_back({hd::kText, 0, 0, t});
        f->pointer = int(texts.size());
    }
    static std::vector<std::string> texts_of(const char* key) {
        std::vector<std::string> out;
        for (const auto& v : hd::fields().by_key(key)->values) out.push_back(v.text.substr(0, 8));
        return out;
    }
    static void pick_view(int view) {
        hd::Field* f = hd::fields().by_key("VIEW_SUP");
        f->element = view;
        f->values.assign(1, hd::Value{hd::kInteger, view, 0, ""});
        hd::fields().latest_pick = f->id;
    }
    std::vector<int> all_views_;
};

TEST_F(UpdatePanelSteps, ThePanelIsBuiltOnceAndShownAgain) {
    EXPECT_EQ(step("A1TCUS"), 0);
    ASSERT_NE(hd::panels().find("CHO2_US"), nullptr);
    EXPECT_EQ(hd::fields().by_key("PNLUS")->events, 1);
    put("PNLUS", 1);
    hd::panels().find("PNLUS")->visible = false;
    EXPECT_EQ(step("A1TCUS"), 0);
    EXPECT_TRUE(hd::panels().find("PNLUS")->visible);
    EXPECT_EQ(hd::fields().by_key("PNLUS")->events, 1);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(UpdatePanelSteps, TheConfirmingChoiceIsOfferedWhileTheListHoldsLines) {
    ASSERT_EQ(step("A1TCUS"), 0);
    for (bool lines : {false, true}) {
        SCOPED_TRACE(lines);
        if (lines) rows("LST_US", {marker(all_views_[0])});
        else hd::fields().by_key("LST_US")->values.clear();
        hd::panels().find("CHO2_US")->available = true;
        EXPECT_EQ(step("A1TCP1"), lines ? 1 : 0);
        EXPECT_EQ(hd::panels().find("CHO2_US")->available, lines);
        EXPECT_EQ(step("A1TCP2"), lines ? 0 : 1);
        EXPECT_EQ(hd::panels().find("CHO2_US")->available, lines);
    }
}

// The needs of the views the list names, or of the current view when it names none.
TEST_F(UpdatePanelSteps, TheNeedsOfTheListedViewsAreHandedToTheCreationSteps) {
    for (std::size_t listed : {0u, 2u}) {
        SCOPED_TRACE(listed);
        std::vector<std::string> lines;
        for (std::size_t k = 0; k < listed; ++k) lines.push_back(marker(all_views_[k]));
        rows("LST_US", lines);
        EXPECT_EQ(step("A1TCID"), 0);
        int index_kb = 0, data_kb = 0;
        host::drafting::computation_needs(kModel, listed ? int(listed) : 1, &index_kb, &data_kb);
        EXPECT_EQ(get("IND_NEC"), index_kb);
        EXPECT_EQ(get("DAT_NEC"), data_kb);
        EXPECT_TRUE(messages_.empty());
    }
}

// A failing host call ends the request with its error reported and no list of it left.
TEST_F(UpdatePanelSteps, AFailingCallOfTheRequestLeavesNoListBehind) {
    host::drafting::set_session_model(1, "SHEET", true);
    host::HostStorageCounts before;
    viewtest::sweep({"GUSINI", "GMIPTR", "GMOPTR", "GMOPTO", "GIUPLA", "GUSPUS", "A10CIR", "GUSINF", "GUSREA",
                     "GUSEND", "G7MLSM", "MDLDRW", "G7MINF"},
                    [&] {
                        rows("LST_US", {marker(all_views_[0]), marker(all_views_[1])});
                        messages_.clear();
                        before = host::host_storage_counts();
                    },
                    [&](int*) { return step("A1TCID"); },
                    [&](int r, int, const char*) {
                        EXPECT_EQ(r, 0);
                        EXPECT_EQ(host::host_storage_counts().lists, before.lists);
                        ASSERT_FALSE(messages_.empty());
                        EXPECT_NE(messages_.back().find("9708"), std::string::npos) << messages_.back();
                    });
    host::drafting::reset_resources();
}

// A view picked joins the choice by its line, once; a view of another draft or one not listed
// changes nothing.
TEST_F(UpdatePanelSteps, APickedViewJoinsTheChoiceByItsLine) {
    ASSERT_EQ(step("A1TCUS"), 0);
    pick_view(all_views_[2]);
    EXPECT_EQ(step("A1TSVU"), 0);
    EXPECT_TRUE(texts_of("LST_US").empty());
    pick_view(all_views_[1]);
    EXPECT_EQ(step("A1TSVU"), 0);
    EXPECT_EQ(texts_of("LST_US"), (std::vector<std::string>{marker(all_views_[1])}));
    EXPECT_EQ(step("A1TSVU"), 0);
    EXPECT_EQ(texts_of("LST_US").size(), 1u);
    // The current view is the second one too: already chosen.
    EXPECT_EQ(step("A1TSCU"), 0);
    EXPECT_EQ(texts_of("LST_US").size(), 1u);
    rows("IND_US", {marker(all_views_[0])});
    EXPECT_EQ(step("A1TSCU"), 0);
    EXPECT_EQ(texts_of("LST_US").size(), 1u);
    for (const auto& m : messages_) ADD_FAILURE() << m;
}

// The update request of the view in work computes it with the needs handed over, records when,
// and tells the user which view it was.
TEST_F(UpdatePanelSteps, TheViewInWorkIsComputedAndTheUserTold) {
    const int view = all_views_[1];
    int ier = 0;
    viewtest::made_from_3d(view);
    const std::string name = "FRONT";
    const int name_len = int(name.size());
    ASSERT_EQ(gicide(&kModel, &view, &name_len, name.data(), &ier, name.size()), 0);
    put("VAR_VIEW", view);
    put("IND_NEC", 1);
    put("DAT_NEC", 1);
    EXPECT_EQ(step("A1TCV0"), 0);
    std::vector<int> made;
    ASSERT_TRUE(host::drafting::drawing_of(*host::model::slot(kModel), view, &made));
    EXPECT_FALSE(made.empty());
    char date[22], time[8];
    ASSERT_EQ(a10red(&kModel, &view, date, time, &ier, sizeof date, sizeof time), 0);
    EXPECT_NE(std::string(date, 4), "    ");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Message 21002 "), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("FRONT"), std::string::npos) << messages_[0];
}

}  // namespace
