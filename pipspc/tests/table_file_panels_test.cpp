// The table file panels: the file list filtered and shown whole, and a chosen file handed to the
// calling panel as a name or loaded into its list.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "pipspc/tests/project_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace piping = host::piping;
using Lines = std::vector<std::string>;
using Columns = std::vector<std::vector<std::string>>;

// Plays a user choosing a table file in panel 10 and checks what reaches the calling panel. SetUp
// creates one directory for process tables and one for element tables and collects reported
// errors. A test writes files, makes the caller's list, sets the choice with pick and then calls
// the panel routine. All results are read back from panel fields, lists and the collected
// messages.
class TableFilePanels : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        process_ = dir_ + "/pro";
        element_ = dir_ + "/elc";
        fs::create_directories(process_);
        fs::create_directories(element_);
        piping::set_setup_directories("PRO", "TABLE", {{process_, "PROAREA"}});
        piping::set_setup_directories("ARW", "TABLE", {{element_, "ELCAREA"}});
        // A factor of 2 makes converted lengths easy to tell from values copied as they are: 25.4
        // in a file must show as 50.8.
        piping::set_user_unit("LENGTH", 2.0);
        piping::make_panel_list(10, 1, 1);
        // The flag makes panel 10 the one served.
        piping::set_panel_integer("I1_FLAG", 1);
        // Only lines starting with *** are kept. The sink captures this fixture, so it must not
        // outlive it.
        previous_ = host::set_message_sink([this](std::string_view l) {
            if (l.starts_with("***")) reported_.emplace_back(l);
        });
    }
    void TearDown() override {
        // The earlier sink goes back first, so no later message reaches reported_ of a fixture
        // that is gone.
        host::set_message_sink(previous_);
        ProjectFixture::TearDown();
    }
    void write(const std::string& dir, const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a routine reads it.
        std::ofstream(dir + "/" + name) << text;
    }
    // The user picks a file of panel 10 opened by the caller.
    void pick(int caller, const std::string& file, int code = 1) {
        // The file stands on the second line and that line is selected, so a routine that always
        // took the first would pick up "other".
        piping::set_list_lines(10, 1, {{"other", file}});
        piping::select_line(10, 1, 2);
        piping::set_panel_integer("PNL_NUMB", caller);
        piping::set_interaction_code(code);
        piping::set_panel_open(10, true);
    }
    Lines files() { return piping::list_lines(10, 1)[0]; }

    std::string process_, element_;
    std::vector<std::string> reported_;
    host::MessageSink previous_;
};

TEST_F(TableFilePanels, FileIsLoadedIntoTheCallersListByItsLayout) {
    // The first line is a comment and must give no row. In the data rows, fields four to six,
    // eight and nine are lengths and are doubled, while field seven is an integer and stays:
    // 25.4,1,2,7,3,4 becomes 50.8,2,4,7,6,8.
    write(process_, "pipes", "/*a,b,c*/\nA,B,C,25.4,1,2,7,3,4\nD,E,F,1,1,1,8,1,1\n");
    piping::make_panel_list(20, 1, 9);
    // The line already in the list must be replaced by the loaded rows, not kept above them.
    piping::set_list_lines(20, 1, {{"stale"}});
    pick(20, "pipes");
    EXPECT_EQ(ptb10l(), 0);
    EXPECT_TRUE(reported_.empty()) << reported_.front();
    EXPECT_EQ(piping::field_text("P20_V014"), "pipes");
    EXPECT_EQ(piping::list_lines(20, 1),
              (Columns{{"A", "D"}, {"B", "E"}, {"C", "F"}, {"50.8", "2"}, {"2", "2"}, {"4", "2"}, {"7", "8"},
                       {"6", "2"}, {"8", "2"}}));
    const host::dialogue::Field* integers = host::dialogue::fields().by_key("P20_L107");
    ASSERT_NE(integers, nullptr);
    EXPECT_EQ(integers->values[0].kind, host::dialogue::kInteger);
    // A finished load clears the selection in panel 10.
    EXPECT_EQ(piping::selected_line(10, 1), 0);
}

TEST_F(TableFilePanels, ElementPanelsLoadFromTheirOwnDirectory) {
    // The file exists only in the element directory, so a search in the process directory would
    // load nothing. The second field is a length, 1.5 to 3; the third stays 2.
    write(element_, "ends", "BW,1.5,2\n");
    piping::make_panel_list(27, 1, 3);
    pick(27, "ends");
    EXPECT_EQ(ptb10l(), 0);
    EXPECT_TRUE(reported_.empty());
    EXPECT_EQ(piping::field_text("P27_V004"), "ends");
    EXPECT_EQ(piping::list_lines(27, 1), (Columns{{"BW"}, {"3"}, {"2"}}));
}

// The export field depends on the caller: panel 8 has its own, P08_VEXP, while panel 12 receives
// the name in P00_VEXP. No file is needed, since only the name is handed over.
TEST_F(TableFilePanels, CodeTwoHandsTheNameToTheExportField) {
    pick(8, "my_table", 2);
    EXPECT_EQ(ptb10l(), 0);
    EXPECT_EQ(piping::field_text("P08_VEXP"), "my_table");
    EXPECT_FALSE(piping::panel_open(10));
    pick(12, "other_table", 2);
    EXPECT_EQ(ptb10l(), 0);
    EXPECT_EQ(piping::field_text("P00_VEXP"), "other_table");
}

TEST_F(TableFilePanels, PanelWithoutALayoutIsLeftAlone) {
    write(process_, "pipes", "A,B\n");
    piping::make_panel_list(12, 1, 2);
    pick(12, "pipes");
    EXPECT_EQ(ptb10l(), 0);
    EXPECT_TRUE(reported_.empty());
    EXPECT_TRUE(piping::list_lines(12, 1)[0].empty());
    // Nothing was loaded, so the selected line stays, unlike after a successful load.
    EXPECT_EQ(piping::selected_line(10, 1), 2);
}

TEST_F(TableFilePanels, AFileThatCannotBeCopiedLoadsNothingStale) {
    // TEMPDATA is the working copy a chosen file is read through. Rows of an earlier one must not
    // appear in the list when the new copy fails.
    write(process_, "TEMPDATA", "OLD,ROW\n");
    piping::make_panel_list(7, 1, 2);
    pick(7, "missing");
    EXPECT_EQ(ptb10l(), 0);
    EXPECT_TRUE(piping::list_lines(7, 1)[0].empty());
    // A name edited into a path out of the directory is refused.
    write(dir_, "outside", "X,Y\n");
    pick(7, "../outside");
    EXPECT_EQ(ptb10l(), 0);
    // One message for both picks: the missing file before was passed over without a report.
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_NE(reported_[0].find(std::to_string(piping::kBadFile)), std::string::npos);
    EXPECT_TRUE(piping::list_lines(7, 1)[0].empty());
}

TEST_F(TableFilePanels, FilterAndAllFiles) {
    for (const char* f : {"a.txt", "b.txt", "c.dat"}) write(process_, f, "x\n");
    piping::set_panel_integer("PNL_NUMB", 8);
    EXPECT_EQ(ptb10c1(), 0);
    EXPECT_EQ(files(), (Lines{"a.txt", "b.txt", "c.dat"}));
    // ptb10v1 applies the pattern in P10_V001. ptb10c1 ignores it, lists everything and blanks the
    // field, so that the field agrees with the list shown.
    piping::set_field_text("P10_V001", "*.txt");
    EXPECT_EQ(ptb10v1(), 0);
    EXPECT_EQ(files(), (Lines{"a.txt", "b.txt"}));
    piping::set_field_text("P10_V001", "zz*");
    EXPECT_EQ(ptb10v1(), 0);
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(ptb10c1(), 0);
    EXPECT_EQ(files(), (Lines{"a.txt", "b.txt", "c.dat"}));
    EXPECT_EQ(piping::field_text("P10_V001"), "");
    EXPECT_TRUE(reported_.empty());
    // Without the flag, panel 11 is the one served, with the process tables.
    host::piping::reset_panel_values();
    piping::make_panel_list(11, 1, 1);
    piping::set_panel_integer("PNL_NUMB", 25);
    EXPECT_EQ(ptb10c1(), 0);
    EXPECT_EQ(piping::list_lines(11, 1)[0], (Lines{"a.txt", "b.txt", "c.dat"}));
    int ier = -1;
    const int mode = 2;
    // The result is the reverse of the other routines here: ptb10f returns 1 when the files were
    // listed and 0 on failure, with the host's code in ier.
    EXPECT_EQ(ptb10f(&mode, &ier), 1);
    EXPECT_EQ(ier, 0);
    host::journal::fail("CSFDIR", 4711);
    EXPECT_EQ(ptb10f(&mode, &ier), 0);
    EXPECT_EQ(ier, 4711);
}

}  // namespace

namespace {

// The working copy is itself listed among the directory's files: choosing it loads it, and it
// is not deleted on the way.
TEST_F(TableFilePanels, ChoosingTheWorkingCopyLoadsIt) {
    write(process_, "TEMPDATA", "LAST,EXPORT\n");
    piping::make_panel_list(7, 1, 2);
    // Source and target of the copy are the same file here, so clearing the target before copying
    // would destroy the only source.
    pick(7, "TEMPDATA");
    EXPECT_EQ(ptb10l(), 0);
    EXPECT_TRUE(reported_.empty());
    EXPECT_EQ(piping::list_lines(7, 1), (Columns{{"LAST"}, {"EXPORT"}}));
    EXPECT_TRUE(fs::exists(process_ + "/TEMPDATA"));
}

}  // namespace
