// The piping panels' callbacks, which find their panel by named dialogue values.
#include <string>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "pipspc/tests/project_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using Columns = std::vector<std::vector<std::string>>;
namespace piping = host::piping;

class PipingPanels : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        // The error lines, not the trace lines that may follow them.
        previous_ = host::set_message_sink([this](std::string_view l) {
            if (l.starts_with("***")) reported_.emplace_back(l);
        });
        for (const char* a : {"PRJWALL", "PRJSIZE"}) {
            piping::set_column_role("STANDARD", a, "pipe_enc", {std::string(a) == "PRJWALL" ? "ENC_WALL" : "ENC_SIZE"});
            piping::set_column_role("STANDARD", a, "pipe_dec", {std::string(a) == "PRJWALL" ? "WALL" : "NOM_SIZE"});
        }
    }
    void TearDown() override {
        host::set_message_sink(previous_);
        ProjectFixture::TearDown();
    }
    // A chooser panel with its values, opened by a calling panel whose list 1 has three columns.
    void chooser(int panel, int caller, int value, const Lines& choices, int chosen, const Lines& target_line) {
        piping::make_panel_list(panel, 1, 1);
        piping::set_list_lines(panel, 1, {choices});
        piping::select_line(panel, 1, chosen);
        piping::set_panel_open(panel, true);
        piping::make_panel_list(caller, 1, 3);
        Columns cols(3);
        for (std::size_t c = 0; c < 3; ++c) cols[c] = {"other", c < target_line.size() ? target_line[c] : ""};
        piping::set_list_lines(caller, 1, cols);
        piping::select_line(caller, 1, 2);
        piping::set_panel_integer("SPCPNLNB", caller);
        piping::set_panel_integer("SPCVALNB", value);
    }
    std::string cell(int panel, int column, int line = 2) {
        return piping::list_lines(panel, 1)[std::size_t(column - 1)][std::size_t(line - 1)];
    }
    std::vector<std::string> reported_;
    host::MessageSink previous_;
};

TEST_F(PipingPanels, ChosenValueGoesToTheCallersValueFieldOrCell) {
    chooser(6, 5, 3, {"A", "B"}, 2, {"", "old"});
    EXPECT_EQ(ptb6l1(), 0);
    EXPECT_EQ(piping::field_text("P05_V003"), "B");
    EXPECT_FALSE(piping::panel_open(6));
    EXPECT_EQ(cell(5, 2), "old");

    chooser(6, 5, 0, {"A", "B"}, 1, {"", "old"});
    EXPECT_EQ(ptb6l1(), 0);
    EXPECT_EQ(cell(5, 2), "A");
    EXPECT_EQ(piping::selected_line(5, 1), 0);
    EXPECT_EQ(piping::selected_line(6, 1), 0);
    EXPECT_FALSE(piping::panel_open(6));
    EXPECT_TRUE(reported_.empty());
}

TEST_F(PipingPanels, PanelSixAddsToUpToFourValuesOfTheCell) {
    const std::string long_values = "ABCDEFGHIJ,ABCDEFGHIJ,ABCDEFGHIJKLMNOPQR";
    struct Case {
        std::string existing;
        std::string want;
    };
    const Case cases[] = {
        {"A1,A2", "A1,A2,B"}, {"", "B"}, {"A1,A2,A3,A4", "B"}, {long_values, (long_values + ",B").substr(0, 40)},
    };
    for (const Case& c : cases) {
        chooser(6, 5, -2, {"B"}, 1, {"", c.existing});
        EXPECT_EQ(ptb6l1(), 0);
        EXPECT_EQ(cell(5, 2), c.want) << c.existing;
    }
}

TEST_F(PipingPanels, PanelFourMarksAnEvaluatedLineOfPanelThree) {
    chooser(4, 3, 0, {"X"}, 1, {"", "", "ABCDEFGHIJKLMNOP"});
    EXPECT_EQ(pcl4l1(), 0);
    EXPECT_EQ(cell(3, 2), "X");
    EXPECT_EQ(cell(3, 3), "* EVALUATED MNOP");
    EXPECT_FALSE(piping::panel_open(4));
    chooser(4, 3, 0, {"X"}, 1, {"", "", ""});
    EXPECT_EQ(pcl4l1(), 0);
    EXPECT_EQ(cell(3, 3), "");
    // A value field is filled and the chooser stays open.
    chooser(4, 3, 7, {"Y"}, 1, {});
    EXPECT_EQ(pcl4l1(), 0);
    EXPECT_EQ(piping::field_text("P03_V007"), "Y");
    EXPECT_TRUE(piping::panel_open(4));
}

TEST_F(PipingPanels, ChoiceOneClearsTheTargetAndChoiceTwoCloses) {
    chooser(6, 5, 3, {"A"}, 1, {});
    // Clearing a field that holds nothing is no error.
    EXPECT_EQ(ptb6c1(), 0);
    EXPECT_TRUE(reported_.empty());
    piping::set_field_text("P05_V003", "set");
    EXPECT_EQ(ptb6c1(), 0);
    EXPECT_EQ(piping::field_text("P05_V003"), "");

    chooser(4, 3, 0, {"A"}, 1, {"", "two", "three"});
    EXPECT_EQ(pcl4c1(), 0);
    EXPECT_EQ(cell(3, 2), "");
    EXPECT_EQ(cell(3, 3), "");
    piping::select_line(3, 1, 2);
    EXPECT_EQ(pcl4c2(), 0);
    EXPECT_FALSE(piping::panel_open(4));
    EXPECT_EQ(piping::selected_line(3, 1), 0);
}

TEST_F(PipingPanels, FailuresAreReportedByTheCallback) {
    chooser(6, 5, 0, {"A"}, 1, {});
    host::journal::fail("PU9CLU2", 4711);
    EXPECT_EQ(ptb6l1(), 0);
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_NE(reported_[0].find("4711"), std::string::npos);
    reported_.clear();
    // Choice two reports nothing, whatever fails.
    host::journal::fail("PU9POF", 4712);
    EXPECT_EQ(ptb6c2(), 0);
    EXPECT_TRUE(reported_.empty());
}

TEST_F(PipingPanels, EncodingTableOfAStandardsAttribute) {
    piping::make_panel_list(6, 1, 2);
    int ier = -1;
    EXPECT_EQ(ptb06c("STDA", "PRJWALL ", &ier, 4, 8), 0);
    EXPECT_EQ(ier, 0);
    const Columns shown = piping::list_lines(6, 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (Lines{"   3.910", "   6.350"}));
    EXPECT_EQ(std::string(host::trim(shown[1][1])), "6.3500");
    for (const char* o : {"P06_C1PR", "P06_C101", "P06_C102"}) EXPECT_NE(host::dialogue::panels().find(o), nullptr);
    piping::make_panel_list(4, 1, 2);
    EXPECT_EQ(pcl04c("STDB", "PRJSIZE ", &ier, 4, 8), 0);
    EXPECT_EQ(piping::list_lines(4, 1)[1], (Lines{"DN15", "DN20", "DN25", "DN50"}));
    EXPECT_EQ(pcl04c("NOSTD", "PRJSIZE ", &ier, 5, 8), 0);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(pcl04c("STDA", "PRJSCH  ", &ier, 4, 8), 0);
    EXPECT_EQ(ier, 2);
    host::journal::fail("GTBRAE", 4711);
    EXPECT_EQ(ptb06c("STDA", "PRJWALL ", &ier, 4, 8), 1);
    EXPECT_EQ(ier, 4711);
    EXPECT_EQ(current(), kOtherDocument);
}

TEST_F(PipingPanels, EntryListsOfPanelsThirtyAndTwentySix) {
    for (int panel : {30, 26}) {
        const std::string p = "P" + std::to_string(panel) + "_";
        piping::make_panel_list(panel, 1, 1);
        piping::make_panel_list(panel, 2, 1);
        piping::set_list_lines(panel, 1, {{"GATE", "BALL"}});
        piping::set_list_lines(panel, 2, {{"E1"}});
        piping::set_panel_integer("PNL_NUMB", panel);
        // An empty entry changes nothing.
        piping::set_field_text(p + "V003", "");
        EXPECT_EQ(ptb30v3(), 0);
        EXPECT_EQ(piping::list_lines(panel, 2)[0], (Lines{"E1"}));
        piping::set_field_text(p + "V003", "TYPED");
        EXPECT_EQ(ptb30v3(), 0);
        EXPECT_EQ(piping::list_lines(panel, 2)[0], (Lines{"E1", "TYPED"}));
        EXPECT_EQ(piping::field_text(p + "V003"), "");
        piping::select_line(panel, 1, 2);
        EXPECT_EQ(ptb30l1(), 0);
        EXPECT_EQ(piping::list_lines(panel, 2)[0], (Lines{"E1", "BALL"}));
        EXPECT_EQ(piping::selected_line(panel, 1), 0);
        piping::select_line(panel, 2, 1);
        EXPECT_EQ(ptb30l2(), 0);
        EXPECT_EQ(piping::list_lines(panel, 2)[0], (Lines{"BALL"}));
    }
    EXPECT_TRUE(reported_.empty());
    EXPECT_EQ(piping::value_name(30, 123), "P30_V123");
    // Another panel is not served.
    piping::set_panel_integer("PNL_NUMB", 31);
    EXPECT_EQ(ptb30l2(), 0);
    EXPECT_EQ(piping::list_lines(30, 2)[0], (Lines{"BALL"}));
}

TEST_F(PipingPanels, TableNamesAreListedFilteredAndHandedBack) {
    int ier = -1;
    EXPECT_EQ(pcl16c("WLDTABLE", &ier, 8), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(piping::panel_open(16));
    EXPECT_EQ(piping::list_lines(16, 1)[0], (Lines{"WELD-RULES", "WELD-RULES-2"}));
    EXPECT_NE(host::dialogue::panels().find("P16_C102"), nullptr);

    struct Case {
        const char* filter;
        Lines want;
    };
    for (const Case& c : {Case{"*-2", {"WELD-RULES-2"}}, Case{"X*", {}}, Case{"", {}}}) {
        piping::set_field_text("P16_V001", c.filter);
        EXPECT_EQ(pcl16v1(), 0);
        EXPECT_EQ(piping::list_lines(16, 1)[0], c.want) << c.filter;
    }
    EXPECT_EQ(pcl16c2(), 0);
    EXPECT_EQ(piping::list_lines(16, 1)[0], (Lines{"WELD-RULES", "WELD-RULES-2"}));
    EXPECT_EQ(piping::field_text("P16_V001"), "");

    piping::set_panel_integer("PNLNUMBR", 20);
    piping::set_panel_integer("VALNUMBR", 5);
    piping::select_line(16, 1, 2);
    EXPECT_EQ(pcl16l1(), 0);
    EXPECT_EQ(piping::field_text("P20_V005"), "WELD-RULES-2");
    EXPECT_EQ(pcl16c1(), 0);
    EXPECT_FALSE(piping::panel_open(16));
    EXPECT_TRUE(reported_.empty());

    EXPECT_EQ(pcl16c("BRTABLE ", &ier, 8), 0);
    EXPECT_EQ(ier, 20002);
    const int eight = 8;
    pu7pvt1("TBL_NAME", &eight, "BRTABLE ", &eight, &ier, 8, 8);
    EXPECT_EQ(pcl16c2(), 0);
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_NE(reported_[0].find("20002"), std::string::npos);
}

// A table name passed shorter than eight characters is that name, not what follows it.
TEST_F(PipingPanels, ShortTableNameCountsByItsLength) {
    const std::string name = "SFTABLE#";
    int ier = -1;
    EXPECT_EQ(pcl16c(name.data(), &ier, 7), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(piping::list_lines(16, 1)[0], (Lines{"SHOP-RULES"}));
    EXPECT_EQ(pcl16c2(), 0);
    EXPECT_EQ(piping::list_lines(16, 1)[0], (Lines{"SHOP-RULES"}));
    EXPECT_TRUE(reported_.empty());
}

}  // namespace
