// The panel builders: the tree each creates, in order, with the layout attributes of each object,
// and what a builder leaves when a creation fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/monitor.h"
#include "host/journal/journal.h"

namespace hulfpdlg_test {
namespace {

// Runs panel builders by name against the dialogue host and compares what they create with
// expected text. A table pairs the builders with their tree; made() turns the recorded host calls
// into the same notation, so one string comparison covers creation order, parents, classes,
// attributes and variables. Further tests make a chosen host call fail and look at what stays
// behind. The last group runs the menu and then a tool, both with a PAN_TOOL, and checks that the
// menu's panel and buttons return once the tool's variable segment is left and dropped.
struct Builder {
    const char* name;
    bool reports;  // reports the failure itself
    const char* tree;
};

// Objects as NAME<PARENT:CLASS, attributes as ATTR=VALUE (the value in force), dialogue
// variables as NAME:=VALUE, in the order the builder makes them.
const Builder kBuilders[] = {
    {"SHHFPP", false,
     "SESSION1<:SESSION PAN_TOOL<SESSION1:PANEL DSPDIR=0 REGION1<PAN_TOOL:REGION DSPDIR=0 "
     "COM_MENU<REGION1:COMMAND DSPDIR=0 CENTER=1 BT_SOLFP<COM_MENU:CHOICE BT_AECFP<COM_MENU:CHOICE "
     "BT_TWEBS<COM_MENU:CHOICE BT_SHOWA<COM_MENU:CHOICE BT_MNGVW<COM_MENU:CHOICE BT_FLGTL<COM_MENU:CHOICE "
     "BT_CHKTL<COM_MENU:CHOICE BT_FLIP<COM_MENU:CHOICE COMMENTS<REGION1:INFO REGION2<PAN_TOOL:REGION "
     "COM_CANC<REGION2:COMMAND CHO_CANC<COM_CANC:CHOICE"},
    {"SHHSFPP", true,
     "SESSION1<:SESSION PAN_SFP<SESSION1:PANEL REGION01<PAN_SFP:REGION BOXTYPE=1 REGION02<PAN_SFP:REGION "
     "REGION04<PAN_SFP:REGION PART_TY1<REGION01:VALUE METHOD=SEL_TY1 VALWIDTH=24 PART_TY2<REGION01:VALUE "
     "METHOD=SEL_TY2 VALWIDTH=24 LIST_CMP<REGION02:LIST LSTSIZE=10 LSTWIDTH=60 INDEX=COLM_JEL "
     "COLM_RES<LIST_CMP:COLUMN COLM_CMP<LIST_CMP:COLUMN COLM_AEC<LIST_CMP:COLUMN COLM_JEL<LIST_CMP:COLUMN "
     "DISPLAY=1 CMD_CNVT<REGION04:COMMAND SELECTAL<CMD_CNVT:CHOICE CLEANSEL<CMD_CNVT:CHOICE "
     "CONVERT<CMD_CNVT:CHOICE RES_VIEW<CMD_CNVT:CHOICE CANCEL<CMD_CNVT:CHOICE"},
    {"SHHSFP1", true,
     "PAN_VIEW<SESSION1:PANEL REGION05<PAN_VIEW:REGION REGION06<PAN_VIEW:REGION LISTVIEW<REGION05:LIST "
     "LSTSIZE=30 LSTWIDTH=80 INDEX=COL_LINE COL_LINE<LISTVIEW:COLUMN NOTITLE=1 INPTYP:=REPORT "
     "FILENAME<REGION06:VALUE PMTWIDTH=18 VALWIDTH=35 METHOD=FILE CMD_VIEW<REGION06:COMMAND "
     "SAVE<CMD_VIEW:CHOICE VICANCEL<CMD_VIEW:CHOICE"},
    {"SHHSFP2", true,
     "SESSION1<:SESSION PAN_SHA<SESSION1:PANEL REGION01<PAN_SHA:REGION REGION02<PAN_SHA:REGION "
     "SHOW_OPT<REGION01:SWITCH PERM_AXS<SHOW_OPT:CHOICE TEMP_AXS<SHOW_OPT:CHOICE CMD_SHOW<REGION01:COMMAND "
     "CANCEL<CMD_SHOW:CHOICE"},
    {"SHHPMV", false,
     "SESSION1<:SESSION PAN_TOOL<SESSION1:PANEL DSPDIR=0 REGION1<PAN_TOOL:REGION DSPDIR=0 "
     "COM_MENU<REGION1:COMMAND DSPDIR=0 CENTER=1 BT_SWDES<COM_MENU:CHOICE BT_SWMAN<COM_MENU:CHOICE "
     "BT_ANDES<COM_MENU:CHOICE BT_ANMAN<COM_MENU:CHOICE BT_ANFRE<COM_MENU:CHOICE BT_ANPNX<COM_MENU:CHOICE "
     "BT_ANALL<COM_MENU:CHOICE BT_CVIEW<COM_MENU:CHOICE COMMENTS<REGION1:INFO REGION2<PAN_TOOL:REGION "
     "COM_CANC<REGION2:COMMAND CHO_CANC<COM_CANC:CHOICE"},
    // The panel takes its direction twice, and CMD_CANC 0 and then 1: the last one holds.
    {"SHHPFLT", false,
     "SESSION1<:SESSION PAN_TOOL<SESSION1:PANEL DSPDIR=0 DSPDIR=0 REGION3<PAN_TOOL:REGION DSPDIR=0 "
     "CMD_SHAD<REGION3:COMMAND DSPDIR=0 BT_SHNU<CMD_SHAD:CHOICE BT_SHUF<CMD_SHAD:CHOICE BT_SHWB<CMD_SHAD:CHOICE "
     "BT_SHER<CMD_SHAD:CHOICE BT_SHIB<CMD_SHAD:CHOICE BT_FOUP<CMD_SHAD:CHOICE BT_SHDB<CMD_SHAD:CHOICE "
     "BT_SHWS<CMD_SHAD:CHOICE BT_SHRS<CMD_SHAD:CHOICE REGION2<PAN_TOOL:REGION CMD_REG<REGION2:COMMAND "
     "DSPDIR=1 BT_REPOR<CMD_REG:CHOICE RES_VIEW<CMD_REG:CHOICE INFO_DUM<REGION2:INFO CMD_CANC<REGION2:COMMAND "
     "DSPDIR=1 DSPDIR=1 BT_SHAL<CMD_CANC:CHOICE CHO_CANC<CMD_CANC:CHOICE"},
    {"SHHPFSP", false,
     "SESSION1<:SESSION PAN_TOOL<SESSION1:PANEL DSPDIR=0 CMD_CANC<PAN_TOOL:COMMAND DSPDIR=0 "
     "RES_VIEW<CMD_CANC:CHOICE CHO_CANC<CMD_CANC:CHOICE"},
    {"SHHFTM", false,
     "SESSION1<:SESSION PAN_MENU<SESSION1:PANEL DSPDIR=0 REGION3<PAN_MENU:REGION DSPDIR=0 "
     "CM_BATCH<REGION3:COMMAND BT_BATCH<CM_BATCH:CHOICE BT_SINGL<CM_BATCH:CHOICE"},
    {"SHHTL", true,
     "SESSION1<:SESSION PAN_LIST<SESSION1:PANEL REG_LIST<PAN_LIST:REGION LIS_TYPE<REG_LIST:LIST LSTSIZE=5 "
     "LSTWIDTH=20 INDEX=COL_NUMB COL_TYPE<LIS_TYPE:COLUMN NOTITLE=1 COL_NUMB<LIS_TYPE:COLUMN DISPLAY=0 "
     "COM_VISU<REG_LIST:COMMAND SPC_RFRM<COM_VISU:CHOICE COM_EXIT<REG_LIST:COMMAND RES_LIST<COM_EXIT:CHOICE "
     "CAN_LIST<COM_EXIT:CHOICE NEG_ONE:=-1"},
    {"SHHASF", true,
     "PAN_SOLI<SESSION1:PANEL REG_PRLI<PAN_SOLI:REGION NAME_INF<REG_PRLI:INFO SOL_NAME<REG_PRLI:VALUE DISABLE=0 "
     "SOL_VIEW<REG_PRLI:VALUE DISABLE=0 LIS_PRIM<REG_PRLI:LIST LSTSIZE=15 LSTWIDTH=58 INDEX=COL_JPRI "
     "COL_PRIM<LIS_PRIM:COLUMN COL_SOTY<LIS_PRIM:COLUMN COL_VIEW<LIS_PRIM:COLUMN COL_ACTI<LIS_PRIM:COLUMN "
     "COL_MODI<LIS_PRIM:COLUMN COL_FLAG<LIS_PRIM:COLUMN COL_FLNB<LIS_PRIM:COLUMN DISPLAY=0 "
     "COL_JPRI<LIS_PRIM:COLUMN DISPLAY=0 REG_CFLA<PAN_SOLI:REGION COM_FLAG<REG_CFLA:COMMAND "
     "APP_FLAG<COM_FLAG:CHOICE CLO_FLAG<COM_FLAG:CHOICE CAN_FLAG<COM_FLAG:CHOICE"},
};

// Takes one row of kBuilders per run. made() reads the journal and the live tree together, so it
// must be called after the step and before either is reset.
class Panels : public DialogueFixture, public ::testing::WithParamInterface<Builder> {
protected:
    // What the builder made, in the order of its host calls.
    static std::string made() {
        std::string out;
        // An attribute call is matched to the object created last, since its journal key holds the
        // attribute's name and not the object's. This relies on builders setting attributes before
        // they create the next object.
        std::string last;
        auto& tree = host::dialogue::panels();
        for (const host::journal::Call& c : host::journal::calls()) {
            std::string token;
            if (c.routine == "HMKCRE") {
                // The parent and class come from the tree, not from the call. An object with no
                // parent gives an empty name before the colon, as in SESSION1<:SESSION.
                const host::dialogue::PanelObject* o = tree.find(c.key);
                last = c.key;
                token = c.key + "<" + (o ? o->parent + ":" + o->cls : std::string("?"));
            } else if (c.routine == "HMKATI" || c.routine == "HMKATT") {
                const host::dialogue::PanelObject* o = tree.find(last);
                if (!o) continue;
                // The value is read after the builder has finished, so an attribute set twice
                // prints its final value twice: CMD_CANC in SHHPFLT is given 0 and then 1, and
                // appears as DSPDIR=1 DSPDIR=1.
                token = c.key + "=" + (c.routine == "HMKATI" ? std::to_string(o->ints.at(c.key)) : o->texts.at(c.key));
            } else if (c.routine == "IBOKCH") {
                token = c.key + ":=" + std::string(host::rtrim(host::dialogue::information_text(c.key)));
            } else if (c.routine == "IBOKI4") {
                // Stays 0 if the variable can't be read, so the expected NEG_ONE:=-1 matches only
                // when the value was really stored.
                int v = 0;
                host::dialogue::information_integer(c.key, &v);
                token = c.key + ":=" + std::to_string(v);
            } else {
                // Other recorded host calls add nothing to the text, so a builder may make them
                // without its row changing.
                continue;
            }
            // Tokens are parted by exactly one blank with none at either end; the split literals
            // in kBuilders therefore carry the blank at the end of each piece but the last.
            out += (out.empty() ? "" : " ") + token;
        }
        return out;
    }
};

TEST_P(Panels, BuildsItsTreeInOrder) {
    const Builder& b = GetParam();
    // Recording has to be on before the step, because made() has no source for the order other
    // than the journal.
    host::journal::record(true);
    EXPECT_EQ(step(b.name), 0);
    EXPECT_EQ(made(), b.tree);
    EXPECT_TRUE(lines_.empty());
}

// The third creation is refused, so exactly the first two objects remain: for SHHPFSP these are
// SESSION1 and PAN_TOOL. A builder added to the table needs at least three creations. The step
// returns 1 either way; the reports flag decides whether one message line or none is expected.
TEST_P(Panels, AFailedCreationEndsTheBuilderWithWhatItMadeInPlace) {
    const Builder& b = GetParam();
    host::journal::fail("HMKCRE", 9100, 3);
    EXPECT_EQ(step(b.name), 1);
    EXPECT_EQ(host::dialogue::panels().all().size(), 2u);
    EXPECT_EQ(lines_.size(), b.reports ? 1u : 0u);
}

// The routine name becomes the test's suffix, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EachBuilder, Panels, ::testing::ValuesIn(kBuilders),
                         [](const auto& info) { return std::string(info.param.name); });

// The variables the dialogues rely on are set only once the tree before them is built.
TEST_F(DialogueFixture, AVariableOfAPanelIsNotSetWhenTheTreeBeforeItFails) {
    // The integer attributes of SHHTL come in the order LSTSIZE, LSTWIDTH, NOTITLE, so the third
    // failure falls on COL_TYPE, well before NEG_ONE is set at the end.
    host::journal::fail("HMKATI", 9100, 3);
    EXPECT_EQ(step("SHHTL"), 1);
    int v = 0;
    EXPECT_FALSE(host::dialogue::information_integer("NEG_ONE", &v));
    // The fifth creation of SHHSFP1 is COL_LINE, the last object made before INPTYP is set. A
    // variable that was not set reads as an empty text.
    host::journal::fail("HMKCRE", 9100, 5);
    EXPECT_EQ(step("SHHSFP1"), 1);
    EXPECT_EQ(host::dialogue::information_text("INPTYP"), "");
}

// The file-name acquisition is handed the report type as a text of 8 characters; the variable
// of that name holds it as a value is held, without the blanks.
TEST_F(DialogueFixture, TheResultsPanelSetsTheReportTypeAsAnEightCharacterText) {
    declare("INPTYP", {host::dialogue::kText});
    EXPECT_EQ(step("SHHSFP1"), 0);
    // Six letters and two blanks: the padding shows here, while the field read below has lost it.
    EXPECT_EQ(host::dialogue::information_text("INPTYP"), "REPORT  ");
    EXPECT_EQ(texts("INPTYP"), std::vector<std::string>{"REPORT"});
}

// The menu and each tool it runs declare a PAN_TOOL of their own: leaving the tool, the menu shows
// its panel again with its own buttons in it.
class ToolPanel : public DialogueFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Two separate segments let the menu and the tool each hold a variable named PAN_TOOL, and let
    // the tool's be dropped without touching the menu's.
    static constexpr int kMenu = kTestSegment + 1, kTool = kTestSegment + 2;
};

// Follows a session in order: the menu is built and hidden, the tool is built and shown, then the
// tool is left. The segment is entered before its builder runs, so that PAN_TOOL means the
// variable of whoever is building.
TEST_P(ToolPanel, LeavingTheToolGivesBackTheMenusPanelWithItsButtons) {
    auto& vars = host::dialogue::fields();
    auto& tree = host::dialogue::panels();
    int menu_panel = vars.declare("PAN_TOOL", kMenu, {}).id;
    vars.enter(kMenu);
    ASSERT_EQ(step("SHHFPP"), 0);
    ASSERT_EQ(tgkobv0(&menu_panel), 0);
    int tool_panel = vars.declare("PAN_TOOL", kTool, {}).id;
    vars.enter(kTool);
    ASSERT_EQ(step(GetParam()), 0);
    ASSERT_EQ(tgkobv1(&tool_panel), 0);
    vars.leave();
    // Leaving and dropping the tool's segment both come before the lookup, which must then find
    // the menu's panel under the shared name.
    vars.drop_segment(kTool);

    // Still hidden as the menu left it, whatever the tool showed.
    const host::dialogue::PanelObject* panel = tree.find("PAN_TOOL");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->visible);
    ASSERT_EQ(tgkobv1(&menu_panel), 0);
    EXPECT_TRUE(panel->visible);
    ASSERT_NE(tree.find("COM_MENU"), nullptr);
    EXPECT_EQ(tree.find("COM_MENU")->parent, "REGION1");
    EXPECT_EQ(tree.find("REGION1")->parent, "PAN_TOOL");
    // The BT_ names belong to the menu alone, but CHO_CANC is also made by the tools. Its parent
    // tells them apart for SHHPFLT and SHHPFSP, which put it under CMD_CANC where the menu has
    // COM_CANC.
    for (const char* b : {"BT_SOLFP", "BT_AECFP", "BT_TWEBS", "BT_SHOWA", "BT_MNGVW", "BT_FLGTL", "BT_CHKTL",
                          "BT_FLIP", "CHO_CANC"}) {
        const host::dialogue::PanelObject* o = tree.find(b);
        ASSERT_NE(o, nullptr) << b;
        EXPECT_EQ(o->parent, std::string(b) == "CHO_CANC" ? "COM_CANC" : "COM_MENU") << b;
    }
    // The menu entered the tool again: the tool builds its panel anew, the menu's stays.
    vars.enter(kTool);
    ASSERT_EQ(step(GetParam()), 0);
    vars.leave();
    // BT_FLIP is made by the menu and by none of the three tools, so finding it shows that the
    // menu's tree outlived the second build. COM_MENU would prove less, as SHHPMV makes one too.
    EXPECT_NE(tree.find("BT_FLIP"), nullptr);
}

// The test suits builders that create a PAN_TOOL, since it shows and hides the panel by that name.
INSTANTIATE_TEST_SUITE_P(EachToolOfTheMenu, ToolPanel, ::testing::Values("SHHPMV", "SHHPFLT", "SHHPFSP"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace hulfpdlg_test
