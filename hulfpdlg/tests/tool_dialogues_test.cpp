// The tool dialogues played from the menu: each runs with its own panels while the menu's panel is
// hidden, and leaving it brings the menu back; the guards and the steps left by the user run as
// the tools say.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "hulfpdlg/tests/dialogue_fixture.h"

namespace hulfpdlg_test {
namespace {

class ToolDialogues : public DialogueFixture {
protected:
    void SetUp() override {
        DialogueFixture::SetUp();
        host::dialogue::fields().leave();  // the program's own variables only
        host::journal::record(true);
    }
    // Plays the script; "" when it ran to its end, else the error.
    std::string play(const std::string& script) {
        int ier = 0;
        if (host::dialogue::play("HULFPDLG", script, "tool.dlg", &ier) == host::kOk) return {};
        const std::string why = host::error_message(ier);
        guerjo();
        return why;
    }
    // The journal's calls as "ROUTINE KEY" ("STEP NAME" for the program's routines).
    static std::vector<std::string> journal() {
        std::vector<std::string> out;
        for (const auto& c : host::journal::calls()) out.push_back(c.routine + " " + c.key);
        return out;
    }
    static std::size_t find(const std::vector<std::string>& j, const std::string& what, std::size_t from = 0) {
        return std::size_t(std::find(j.begin() + std::ptrdiff_t(std::min(from, j.size())), j.end(), what) - j.begin());
    }
    static std::size_t count(const std::vector<std::string>& j, const std::string& what) {
        return std::size_t(std::count(j.begin(), j.end(), what));
    }
};

struct Tour {
    const char* choice;
    const char* start;  // the step the tool starts with
    const char* leave;  // the script's steps that leave it
};
const Tour kTours[] = {
    {"BT_SOLFP", "SHHSFPP", "choose CANCEL"},
    {"BT_TWEBS", "F4IMSL", "leave"},
    {"BT_SHOWA", "SHHSFP2", "choose CANCEL"},
    {"BT_MNGVW", "SHHPMV", "choose CHO_CANC"},
    {"BT_FLGTL", "SHHTL", "leave"},
    {"BT_CHKTL", "SHHPFLT", "choose CHO_CANC"},
    {"BT_FLIP", "SHHPFSP", "choose CHO_CANC"},
};

// Each tool runs with its panels while PAN_TOOL is hidden; once it is left, PAN_TOOL is shown
// again, before the next choice of the menu, and the menu's panels are as they were.
TEST_F(ToolDialogues, LeavingEachToolReturnsToTheMenuWithPanToolShown) {
    for (const Tour& t : kTours) {
        SCOPED_TRACE(t.choice);
        host::journal::reset();
        host::journal::record(true);
        ASSERT_EQ(play(std::string("menu item\nchoose ") + t.choice + "\n" + t.leave + "\nchoose BT_AECFP\n"), "");
        const auto j = journal();
        const std::size_t hide = find(j, "STEP TGKOBV0");
        ASSERT_LT(hide, j.size());
        const std::string pan_tool = host::journal::calls()[hide + 1].key;  // the task routine's own entry
        const std::size_t started = find(j, std::string("STEP ") + t.start, hide);
        const std::size_t shown = find(j, "TGKOBV1 " + pan_tool, started);
        const std::size_t next = find(j, "TGKOBV0 " + pan_tool, hide + 2);
        EXPECT_LT(started, shown);
        EXPECT_LT(shown, next);
        EXPECT_LT(next, j.size());
        const auto* panel = host::dialogue::panels().find("PAN_TOOL");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->visible);
        // The menu's buttons, not those of a tool's PAN_TOOL.
        ASSERT_NE(host::dialogue::panels().find("BT_SOLFP"), nullptr);
        EXPECT_EQ(host::dialogue::panels().find("BT_SWDES"), nullptr);
        EXPECT_EQ(host::dialogue::panels().find("PAN_SFP"), nullptr);
    }
}

// The menu's Cancel ends the dialogue: a word of the menu bar is awaited next.
TEST_F(ToolDialogues, TheMenusCancelEndsItsDialogue) {
    EXPECT_EQ(play("menu item\nchoose CHO_CANC\nmenu item\nleave\n"), "");
    EXPECT_EQ(count(journal(), "STEP SHHFPP"), 2u);
}

// The flip tool offers its results only after a flip has run.
TEST_F(ToolDialogues, TheFlipToolsResultsComeOnlyAfterAFlip) {
    EXPECT_NE(play("menu item\nchoose BT_FLIP\nchoose RES_VIEW\n").find("RES_VIEW is not awaited"), std::string::npos);
    host::journal::reset();
    host::journal::record(true);
    EXPECT_EQ(play("menu item\nchoose BT_FLIP\nchoose STOP_END\nchoose RES_VIEW\nchoose VICANCEL\n"
                   "choose CHO_CANC\n"),
              "");
    const auto j = journal();
    // PAN_VIEW shown after the flip.
    EXPECT_LT(find(j, "STEP TGKOBV1", find(j, "STEP SHHFSP")), j.size());
}

// The conversion tool: the part-type chooser's answer taken; Convert and the results are not
// offered while nothing is listed and converted.
TEST_F(ToolDialogues, TheConversionToolOffersConvertAndResultsOnlyWhenThereIsSomethingToShow) {
    const std::string start = "menu item\nchoose BT_SOLFP\nchoose SEL_TY1\nanswer CHO_TYP PTYPESEL=J7PLPTY0\n";
    EXPECT_NE(play(start + "choose CONVERT\n").find("CONVERT is not available"), std::string::npos);
    EXPECT_NE(play(start + "choose RES_VIEW\n").find("RES_VIEW is not available"), std::string::npos);
    const auto j = journal();
    const std::size_t chooser = find(j, "STEP SHHVTFP");
    EXPECT_LT(chooser, find(j, "STEP SHHFCUO", chooser));
    EXPECT_LT(find(j, "STEP SHHFCUO", chooser), j.size());
}

// The validation report on the whole model offers its results, where the file is acquired and
// the report lines saved to it.
TEST_F(ToolDialogues, TheValidationReportOffersItsResultsToSave) {
    const std::string file = ::testing::TempDir() + "hulfpdlg_checking_report.txt";
    EXPECT_NE(play("menu item\nchoose BT_CHKTL\nchoose RES_VIEW\n").find("RES_VIEW is not available"),
              std::string::npos);
    host::journal::reset();
    host::journal::record(true);
    EXPECT_EQ(play("menu item\nchoose BT_CHKTL\nchoose BT_REPOR\nchoose YESALL\nchoose YESMODEL\n"
                   "choose RES_VIEW\nchoose FILE\nanswer REPT_FIL FILENAME=" +
                   file + "\nchoose SAVE\nchoose VICANCEL\nchoose CHO_CANC\n"),
              "");
    std::remove(file.c_str());
    const auto j = journal();
    const std::size_t report = find(j, "STEP SHHFLG");
    EXPECT_LT(report, find(j, "STEP SHHSREP", report));
    EXPECT_LT(find(j, "STEP SHHSREP", report), j.size());
}

// A shading step of the view management stands until the user ends the highlight: the other view
// buttons come back and the shading is removed then, before the next shading locks them again.
TEST_F(ToolDialogues, LeavingAViewShadingRunsItsEndAndFreesTheButtons) {
    EXPECT_EQ(play("menu item\nchoose BT_MNGVW\nchoose BT_ANDES\nchoose YESANA\nchoose BT_ANMAN\nchoose YESANA\n"
                   "choose CHO_CANC\n"),
              "");
    const auto j = journal();
    const std::size_t first = find(j, "STEP SHHSWR");
    const std::size_t end = find(j, "STEP SHHSWB", first);
    const std::size_t second = find(j, "STEP SHHSWR", first + 1);
    ASSERT_LT(second, j.size());
    EXPECT_LT(end, second);
    std::size_t freed = 0;
    for (std::size_t i = first; i < second; ++i) freed += j[i].starts_with("TGKAVL1 ");
    EXPECT_EQ(freed, 7u);
}

// Leaving a tool in the middle of a step runs what that step and the tool registered for leaving,
// each as often as it was registered, and brings the menu's panel back; steps failing on the
// empty model do not stop the dialogue.
struct MidLeave {
    const char* steps;
    const char* last;  // the journal entry of the tool's last step before the leave
    std::vector<std::pair<std::string, std::size_t>> on_leaving;  // steps run after it, how often
};
TEST_F(ToolDialogues, LeavingInTheMiddleOfAToolRunsItsActionsOnLeaving) {
    const MidLeave cases[] = {
        {"choose BT_TWEBS\npick MSTR1 3", "STEP F4PMSL", {{"STEP F4VMSL", 1}, {"STEP F4DMSL", 1}}},
        {"choose BT_FLIP\npick MSTR1 3", "STEP F4PMSL", {{"STEP F4VMSL", 1}, {"STEP SHHRPIL", 1}}},
        {"choose BT_MNGVW\nchoose BT_ANDES", "STEP SHHSWR", {{"STEP SHHSWB", 1}, {"STEP TGKAVL1", 7}}},
        {"choose BT_MNGVW\nchoose BT_SWMAN\npick MSTR1 3", "STEP F4PMSL",
         {{"STEP F4VMSL", 1}, {"STEP TGKAVL1", 7}}},
        // The other four shadings that every button of the validation locks.
        {"choose BT_CHKTL\nchoose BT_SHRS", "STEP SHHFLG", {{"STEP TGKAVL1", 5}}},
        {"choose BT_CHKTL\nchoose BT_SHNU", "STEP SHHFLG", {{"STEP TGKAVL1", 4}}},
        // The results view: the tool's panel available again and PAN_VIEW hidden.
        {"choose BT_FLIP\nchoose STOP_END\nchoose RES_VIEW", "STEP TGKAVL0",
         {{"STEP TGKAVL1", 1}, {"STEP TGKOBV0", 1}, {"STEP SHHRPIL", 1}}},
        {"choose BT_FLGTL\npick VAR_SOL 3\nchoose LIS_PRIM", "STEP SHHSPL",
         {{"STEP SHHDHP", 1}, {"STEP SHHERA", 1}, {"STEP IBLFHLT", 1}, {"STEP TGKOBV0", 1}}},
    };
    for (const MidLeave& c : cases) {
        SCOPED_TRACE(c.steps);
        host::journal::reset();
        host::journal::record(true);
        ASSERT_EQ(play(std::string("menu item\n") + c.steps + "\nleave\n"), "");
        const auto j = journal();
        const std::size_t last = find(j, c.last);
        ASSERT_LT(last, j.size());
        // Up to the menu's own TGKOBV1 (PAN_TOOL), which comes once the tool has ended.
        const std::size_t menu_back = j.size() - std::size_t(std::find(j.rbegin(), j.rend(), "STEP TGKOBV1") - j.rbegin()) - 1;
        ASSERT_LT(last, menu_back);
        const std::vector<std::string> after(j.begin() + std::ptrdiff_t(last + 1), j.begin() + std::ptrdiff_t(menu_back));
        for (const auto& [e, n] : c.on_leaving) EXPECT_EQ(count(after, e), n) << e;
        const auto* panel = host::dialogue::panels().find("PAN_TOOL");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->visible);
        EXPECT_NE(host::dialogue::panels().find("BT_SOLFP"), nullptr);
    }
}

// While a step stands, the buttons it made unavailable are refused; a choice it left available
// leaves the step, whose actions on leaving run before that choice's own.
struct Locked {
    const char* steps;
    const char* refusal;  // "" when the last step is taken
};
TEST_F(ToolDialogues, TheButtonsAStepLockedAreRefusedWhileItStands) {
    const Locked cases[] = {
        {"choose BT_CHKTL\nchoose BT_SHNU\nchoose BT_SHUF", "BT_SHUF is not available here"},
        {"choose BT_CHKTL\nchoose BT_SHRS\nchoose BT_SHNU", "BT_SHNU is not available here"},
        {"choose BT_CHKTL\nchoose BT_SHNU\nchoose BT_FOUP\nchoose YESANA", ""},
        {"choose BT_CHKTL\nchoose BT_SHUF\nchoose YESANA\nchoose BT_SHNU\nchoose YESANA", ""},
        {"choose BT_MNGVW\nchoose BT_ANDES\nchoose BT_ANMAN", "BT_ANMAN is not available here"},
        {"choose BT_MNGVW\nchoose BT_CVIEW\nchoose BT_SWDES", "BT_SWDES is not available here"},
        {"choose BT_MNGVW\nchoose BT_ANDES\nchoose CHO_CANC", ""},
    };
    for (const Locked& c : cases) {
        SCOPED_TRACE(c.steps);
        const std::string why = play(std::string("menu item\n") + c.steps + "\n");
        if (*c.refusal) {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        } else {
            EXPECT_EQ(why, "");
        }
    }
}

// An event of an inner step before the step that awaits it is refused.
TEST_F(ToolDialogues, EventsOutOfOrderAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"choose BT_TWEBS\npick MSTR2 3", "MSTR2 is not awaited here"},
        {"choose BT_MNGVW\nchoose STOP_END", "STOP_END is not awaited here"},
        {"choose BT_CHKTL\nchoose YESMODEL", "YESMODEL is not awaited here"},
        {"choose BT_SOLFP\nanswer CHO_TYP PTYPESEL=J7PLPTY0", "CHO_TYP is not awaited here"},
        {"choose BT_SOLFP\nchoose FILE", "FILE is not awaited here"},
        {"choose BT_FLGTL\nchoose LIS_TYPE", "LIS_TYPE is not awaited here"},
        {"choose BT_FLGTL\npick VAR_SOL 3\nchoose SPC_RFRM", "SPC_RFRM is not awaited here"},
        {"choose BT_FLIP\nchoose YESMODEL", "YESMODEL is not awaited here"},
    };
    for (const auto& [steps, refusal] : cases) {
        SCOPED_TRACE(steps);
        EXPECT_NE(play(std::string("menu item\n") + steps + "\n").find(refusal), std::string::npos);
    }
}

}  // namespace
}  // namespace hulfpdlg_test
