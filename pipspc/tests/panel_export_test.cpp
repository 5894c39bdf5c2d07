// The current panel's list exported to a comma-separated file and read back, and its current row
// deleted.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "pipspc/tests/project_fixture.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Columns = std::vector<std::vector<std::string>>;

// Runs the export against two directories under the test's own tree, "pro" for setup PRO and "elc"
// for ARW. Messages go into reported_ instead of the usual sink, so a test judges a call by the
// codes it reported and the files it left.
class PanelExport : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        process_ = dir_ + "/pro";
        element_ = dir_ + "/elc";
        fs::create_directories(process_);
        fs::create_directories(element_);
        host::piping::set_setup_directories("PRO", "TABLE", {{process_, "PROAREA"}});
        host::piping::set_setup_directories("ARW", "TABLE", {{element_, "ELCAREA"}});
        // The sink keeps a pointer to this fixture, so it must be taken out again before the
        // fixture is destroyed. The previous one is kept for that.
        previous_ = host::set_message_sink([this](std::string_view line) { reported_.emplace_back(line); });
    }
    void TearDown() override {
        host::set_message_sink(previous_);
        ProjectFixture::TearDown();
    }
    // A panel whose list 1 holds the columns given under the prompts given.
    void panel(int number, const Lines& prompts, const Columns& columns, const std::string& export_name) {
        // The list has to exist with its column count before lines and prompts can be put into it;
        // columns are numbered from 1, while the vectors count from 0.
        host::piping::make_panel_list(number, 1, int(columns.size()));
        host::piping::set_list_lines(number, 1, columns);
        for (std::size_t c = 0; c < prompts.size(); ++c)
            host::piping::set_prompt(host::piping::column_name(number, 1, int(c) + 1), prompts[c]);
        host::piping::set_panel_integer("PNL_NUMB", number);
        host::piping::set_panel_integer("PNUMCOLS", int(columns.size()));
        // The field holding the file name depends on the panel: 8 and 75 have their own, any other
        // number given here uses P00_VEXP, as panel 25 does.
        const char* field = number == 8 ? "P08_VEXP" : number == 75 ? "P75_V003" : "P00_VEXP";
        host::piping::set_field_text(field, export_name);
    }
    static Lines file_lines(const std::string& path) {
        Lines out;
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // The codes reported, in order.
    std::vector<int> codes() const {
        std::vector<int> out;
        // Picks the number out of a line such as "*** Error 20043"; lines without that pattern add
        // nothing to the result.
        const std::regex e(R"(\*\*\* Error (\d+))");
        for (const auto& l : reported_) {
            std::smatch m;
            if (std::regex_search(l, m, e)) out.push_back(std::stoi(m[1]));
        }
        return out;
    }

    std::string process_, element_;
    std::vector<std::string> reported_;
    host::MessageSink previous_;
};

TEST_F(PanelExport, ListIsWrittenWithTitleLineAndReadBack) {
    // The input is given by column, the file is written by row. The blank in the name turns into
    // an underscore, "(mm)" is dropped from the title and the leading blanks of "  50" disappear.
    panel(8, {"Size (mm)", "Rating", "Note"}, {{"25", "  50"}, {"PN16", "PN40"}, {"", "x"}}, "my table");
    ptbexp();
    // A successful export reports a code too, so an empty list of codes would not mean success.
    EXPECT_EQ(codes(), (std::vector<int>{20043}));
    const Lines lines = file_lines(process_ + "/my_table");
    ASSERT_EQ(lines.size(), 3u);
    // Records are padded to 500 characters: the title takes 2 + 4 + 1 + 6 + 1 + 4 + 2 = 20 of
    // them, the first row 9 with the single blank written for its empty cell.
    EXPECT_EQ(lines[0], "/*Size,Rating,Note*/" + std::string(500 - 20, ' '));
    EXPECT_EQ(lines[1], "25,PN16, " + std::string(500 - 9, ' '));
    EXPECT_EQ(lines[2], "50,PN40,x " + std::string(500 - 10, ' '));
    EXPECT_TRUE(fs::exists(process_ + "/TEMPDATA"));

    // The value-file reader takes it back: the title is a comment, the blank cell an empty field.
    int lists[3];
    for (int& l : lists) l = keep([] {
        int h = 0, ier = 0;
        pipspc::new_list(40, &h, &ier);
        return h;
    }());
    // Kind 2 reads the first column as integers, kind 4 the other two as texts.
    const int kinds[3] = {2, 4, 4}, units[3] = {0, 0, 0}, count = 3;
    int ier = -1;
    EXPECT_EQ(ptbatv2("PRO     ", "my_table", kinds, units, lists, &count, &ier, 8, 8), 0);
    int first = 0, second = 0;
    pipspc::read_integer(lists[0], 1, &first, &ier);
    pipspc::read_integer(lists[0], 2, &second, &ier);
    EXPECT_EQ(first, 25);
    EXPECT_EQ(second, 50);
    EXPECT_EQ(list_texts(lists[1]), (Lines{"PN16", "PN40"}));
    EXPECT_EQ(list_texts(lists[2]), (Lines{"", "x"}));
}

TEST_F(PanelExport, ElementPanelsExportIntoTheirArea) {
    panel(25, {"Code"}, {{"A"}}, "codes");
    ptbexp();
    EXPECT_EQ(codes(), (std::vector<int>{20043}));
    EXPECT_TRUE(fs::exists(element_ + "/codes"));
    EXPECT_FALSE(fs::exists(process_ + "/codes"));
}

TEST_F(PanelExport, RefusalsAreReportedAndLeaveNoFile) {
    struct Case {
        const char* name;
        Columns columns;
        const char* failing;  // a host routine that fails, or none
        int code;
    };
    // The name is checked for being empty and for leading out of the directory, the list for
    // having no lines. A failing GJ0FRD or GMIKEY is reported under one of the export's own codes,
    // while GUFSWR and PU9LSTR pass their 4711 through.
    const Case cases[] = {
        {"", {{"1"}}, nullptr, 20040},
        {"t", {{}}, nullptr, 20042},
        {"t", {{"1"}}, "GJ0FRD", 20041},
        {"../t", {{"1"}}, nullptr, 20044},
        {"t", {{"1"}}, "GUFSWR", 4711},
        {"t", {{"1"}}, "GMIKEY", 20040},
        {"t", {{"1"}}, "PU9LSTR", 4711},
    };
    for (const Case& c : cases) {
        reported_.clear();
        host::journal::reset();
        panel(8, {"A"}, c.columns, c.name);
        // Armed after the panel is filled, so that the failure meets the export and not the
        // preparation.
        if (c.failing) host::journal::fail(c.failing, 4711);
        ptbexp();
        EXPECT_EQ(codes(), (std::vector<int>{c.code})) << c.name << " " << (c.failing ? c.failing : "");
        EXPECT_FALSE(fs::exists(process_ + "/t")) << c.code;
        // "../t" seen from process_ would end up here.
        EXPECT_FALSE(fs::exists(dir_ + "/t")) << c.code;
        EXPECT_EQ(host::piping::open_file_count(), 0) << c.code;
    }
}

TEST_F(PanelExport, ExistingFileIsReplacedOnlyByAWholeExport) {
    // The temporary stream closes at the end of the statement, so the line is on disk before the
    // export starts.
    std::ofstream(process_ + "/t") << "kept\n";
    panel(8, {"A"}, {{"1", "2"}}, "t");
    host::journal::fail("GUFSWR", 4711, 2);
    ptbexp();
    EXPECT_EQ(file_lines(process_ + "/t"), (Lines{"kept"}));
    // Only the failure is dropped; panel and file name still stand, and the repeated call writes
    // the title and two rows, three lines in all.
    host::journal::reset();
    ptbexp();
    EXPECT_EQ(file_lines(process_ + "/t").size(), 3u);
}

TEST_F(PanelExport, TooLongValueIsLeftOutButItsCommaKept) {
    const std::string big(499, 'v');
    panel(8, {"A", "B", "C"}, {{"x"}, {big}, {"y"}}, "t");
    ptbexp();
    const Lines lines = file_lines(process_ + "/t");
    // One title and one row. The row needs 2 + 80 + 2 = 84 characters, so the last column is still
    // there after the shortened value.
    ASSERT_EQ(lines.size(), 2u);
    // Values are read as at most 80 characters, which fit: the record is only cut at 500.
    EXPECT_EQ(host::rtrim(lines[1]), "x," + big.substr(0, 80) + ",y");
}

TEST_F(PanelExport, DeletingARowRemovesItFromEveryColumnAndResetsTheSelection) {
    panel(8, {"A", "B"}, {{"1", "2", "3"}, {"a", "b", "c"}}, "t");
    host::piping::select_line(8, 1, 2);
    ptbdelr();
    // Row 2 goes from both columns, which keeps "3" beside "c"; a row removed from one column
    // alone would shift the pairs.
    EXPECT_EQ(host::piping::list_lines(8, 1), (Columns{{"1", "3"}, {"a", "c"}}));
    EXPECT_EQ(host::piping::selected_line(8, 1), 0);
    EXPECT_GE(host::dialogue::panels().find("P08_L1SL")->redisplays, 1);
}

}  // namespace
