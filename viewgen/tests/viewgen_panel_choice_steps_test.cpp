// Steps between panels: why a view is not deleted, the current view's drafting records handed to
// the dialogue and ended again, and the cut options offered for a section.
#include <string>

#include "host/drafting/record_tables.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Step1 = int (*)(const int*);
namespace hd = host::dialogue;

const char* const kModelTextTwoViews =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 100 0 50 150 50 -50\n";
const char* const kModelTextOneView =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n";

class PanelChoiceSteps : public viewtest::ViewTest {
protected:
    void begin(const char* model, bool name_panel = true) {
        const bool again = started_;
        const host::MessageSink first = previous_sink_;
        start(model, {"DEL_KO", "ALOC_DRE", "NIVEAUX0", "C0M_LAEC"}, {"SWI1_CUT"});
        if (again) previous_sink_ = first;
        started_ = true;
        messages_.clear();
        hd::panels().create("", "PANEL", "PANEL14 ");
        if (name_panel) {
            hd::panels().create("", "PANEL", "PANEL21 ");
            hd::panels().find("PANEL21 ")->visible = true;
        }
        for (const char* option : {"SWI1_CUT", "DROI_SWI", "ALIG_SWI"}) {
            hd::panels().create("PANEL14 ", "FIELD", option);
            hd::panels().find(option)->available = false;
        }
    }
    void SetUp() override { begin(kModelTextTwoViews); }
    static Step1 step(const char* name) {
        Step1 s = viewtest::step_address<Step1>(name);
        EXPECT_NE(s, nullptr) << name;
        return s;
    }
    bool shown(const std::string& what) const {
        for (const auto& m : messages_)
            if (m.find(what) != std::string::npos) return true;
        return false;
    }
    bool started_ = false;
};

TEST_F(PanelChoiceSteps, TheDeletionMessageSaysWhyTheViewStays) {
    struct Case {
        const char* model;
        bool listed;
        const char* error;
    };
    for (const Case& c : {Case{kModelTextTwoViews, true, "Error 21175 "}, Case{kModelTextTwoViews, false, "Error 21189 "},
                          Case{kModelTextOneView, false, "Error 21174 "}, Case{kModelTextOneView, true, "Error 21175 "}}) {
        SCOPED_TRACE(c.error);
        begin(c.model);
        if (c.listed) put("DEL_KO", 7);
        const int refused = id("DEL_KO");
        EXPECT_EQ(step("A1TGMS")(&refused), 0);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_TRUE(shown(c.error)) << messages_.front();
    }
}

TEST_F(PanelChoiceSteps, AFailingHostCallIsShownInsteadOfTheDeletionMessage) {
    const int refused = id("DEL_KO");
    viewtest::sweep(
        {"GMIQVA", "GISVI1"}, [this] { begin(kModelTextTwoViews); },
        [&refused](int*) { return step("A1TGMS")(&refused); },
        [this](int r, int, const char*) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(shown("Error 9708 "));
            EXPECT_FALSE(shown("Error 2118"));
        });
}

TEST_F(PanelChoiceSteps, TheDraftingRecordsHandedToTheDialogueAreEndedOnce) {
    int ier = 0;
    const int records = id("ALOC_DRE");
    EXPECT_EQ(step("A1TGPR")(&records), 0);
    const int table = get("ALOC_DRE");
    ASSERT_NE(table, 0);
    int count = 0;
    ASSERT_EQ(yutinf(&table, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(step("A1TGDE")(&records), 0);
    EXPECT_NE(yutinf(&table, &count, &ier), 0);
    guerjo();
    EXPECT_TRUE(messages_.empty());
    // The variable keeps the handle; with 0 nothing is freed and nothing reported.
    EXPECT_EQ(get("ALOC_DRE"), table);
    put("ALOC_DRE", 0);
    EXPECT_EQ(step("A1TGDE")(&records), 0);
    EXPECT_TRUE(messages_.empty());
    // A handle that names no table is reported.
    put("ALOC_DRE", table);
    EXPECT_EQ(step("A1TGDE")(&records), 0);
    EXPECT_FALSE(messages_.empty());
}

TEST_F(PanelChoiceSteps, AFailingRecordCopyLeavesTheVariableAlone) {
    const int records = id("ALOC_DRE");
    viewtest::sweep(
        {"A10EPR", "YUTINI", "YUTWRI", "GMOKEY"}, [this] { begin(kModelTextTwoViews); },
        [&records](int*) { return step("A1TGPR")(&records); },
        [this](int r, int, const char*) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(shown("Error 9708 "));
            EXPECT_FALSE(has("ALOC_DRE"));
        });
}

TEST_F(PanelChoiceSteps, TheCutOptionsAreOfferedAtTheSecondLevelOnly) {
    struct Case {
        int levels;
        bool one_laec;
        const char* option;  // what SWI1_CUT holds before, "" for nothing
        bool offered;
        const char* after;
    };
    for (const Case& c : {Case{2, false, "", true, "DROI_SWI"}, Case{2, false, "ALIG_SWI", true, "ALIG_SWI"},
                          Case{2, true, "", false, "<none>"}, Case{1, false, "", false, "<none>"},
                          Case{3, false, "", false, "<none>"}}) {
        SCOPED_TRACE(testing::Message() << c.levels << " " << c.one_laec << " " << c.option);
        begin(kModelTextTwoViews);
        put("NIVEAUX0", c.levels);
        if (c.one_laec) put("C0M_LAEC", 1);
        if (*c.option) put("SWI1_CUT", std::string(c.option));
        const int levels = id("NIVEAUX0");
        EXPECT_EQ(step("A1TGG4")(&levels), 0);
        const hd::Field* cut = hd::fields().by_key("SWI1_CUT");
        EXPECT_EQ(cut->values.empty() ? std::string("<none>") : cut->values.at(0).text, c.after);
        EXPECT_EQ(hd::panels().find("PANEL14 ")->visible, c.offered);
        EXPECT_EQ(hd::panels().find("PANEL21 ")->visible, !c.offered);
        EXPECT_EQ(hd::panels().find("ALIG_SWI")->available, c.offered);
        EXPECT_EQ(cut->modified > 0, c.offered);
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(PanelChoiceSteps, TheCutPanelOpensWithoutTheNamePanelAndFailuresStaySilent) {
    begin(kModelTextTwoViews, false);
    put("NIVEAUX0", 2);
    const int levels = id("NIVEAUX0");
    EXPECT_EQ(step("A1TGG4")(&levels), 0);
    EXPECT_TRUE(hd::panels().find("PANEL14 ")->visible);
    EXPECT_TRUE(messages_.empty());
    viewtest::sweep(
        {"GMIKEY", "GMIQVA", "GMOKEY", "GMOMDR", "HMKAVL", "HMKHLT"},
        [this] {
            begin(kModelTextTwoViews, false);
            put("NIVEAUX0", 2);
        },
        [&levels](int*) { return step("A1TGG4")(&levels); },
        [this](int r, int, const char*) {
            EXPECT_EQ(r, 0);
            EXPECT_FALSE(hd::panels().find("PANEL14 ")->visible);
            EXPECT_TRUE(messages_.empty());
        });
}

}  // namespace
