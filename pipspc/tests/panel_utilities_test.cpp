// Host lists, panel lists and value fields of the piping panels, moved into one another.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "pipspc/tests/project_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using Columns = std::vector<std::vector<std::string>>;
namespace dlg = host::dialogue;

// Builds host lists by hand, calls one utility and looks at the result where the dialogue keeps
// it: in the lines of a panel list or the value of a field.
class PanelUtilities : public ProjectFixture {
  protected:
    // Makes a host list of the given element width and appends the texts in order. The handle goes
    // through keep(), as do the other lists the tests make.
    int texts(std::initializer_list<const char*> values, int width = 8) {
        int h = 0, ier = 0;
        EXPECT_EQ(pipspc::new_list(width, &h, &ier), 0);
        for (const char* v : values) pipspc::append_entry(h, v, std::strlen(v), &ier);
        return keep(h);
    }
    // The value of a field as the dialogue holds it.
    static const dlg::Value* value_of(const std::string& name) {
        const dlg::Field* f = dlg::fields().by_key(name);
        return f && !f->values.empty() ? &f->values.front() : nullptr;
    }
};

TEST_F(PanelUtilities, ListFieldIsFilledFromTheFilledColumnListsOnly) {
    host::piping::make_panel_list(16, 1, 3);
    // The third list has entries of its own, but filled is 2, so its column must come out blank.
    const int lists[3] = {texts({"DN15", "DN20"}), texts({"S015", "S020"}), texts({"never", "read"})};
    // One element ahead of the 2 x 3 used ones, 7 x 8 = 56 characters in all.
    std::vector<char> array(std::size_t(1 + 2 * 3) * 8, ' ');
    std::fill_n(array.begin(), 8, '#');  // the element before the first stays as it is
    // The texts start at element 1, counted from 0, which leaves element 0 to the caller.
    const int first = 1 - 1 + 1, columns = 3, lines = 2, width = 8, filled = 2;
    int ier = -1;
    EXPECT_EQ(ptbual(array.data(), &first, "P16_L101", &columns, &lines, &width, lists, &filled, &ier, 8, 8), 0);
    EXPECT_EQ(ier, 0);
    // The unfilled third column still gets its two lines, both blank, because the field is written
    // with all its lines and columns.
    EXPECT_EQ(host::piping::list_lines(16, 1), (Columns{{"DN15", "DN20"}, {"S015", "S020"}, {"", ""}}));
    EXPECT_EQ(std::string(array.data(), 8), "########");
}

// The texts hold lines x columns elements: a column list longer than the field, or more columns
// filled than a line has, writes nothing past them.
TEST_F(PanelUtilities, ListFieldStopsAtItsLinesAndColumns) {
    host::piping::make_panel_list(16, 1, 2);
    // Three lists of three entries are offered to a field of two lines by two columns, so both
    // limits are exceeded at once.
    const int lists[3] = {texts({"DN15", "DN20", "DN25"}), texts({"S015", "S020", "S025"}), texts({"x", "y", "z"})};
    const int first = 1, columns = 2, lines = 2, width = 8, filled = 3;
    // Element 0 and the four used ones make (1 + 2 * 2) * 8 = 40 characters; the 24 behind them
    // must keep their '#'.
    const std::size_t used = std::size_t(first + lines * columns) * 8;
    std::vector<char> array(used + 3 * 8, '#');  // what lies after the caller's texts
    int ier = -1;
    EXPECT_EQ(ptbual(array.data(), &first, "P16_L101", &columns, &lines, &width, lists, &filled, &ier, 8, 8), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(host::piping::list_lines(16, 1), (Columns{{"DN15", "DN20"}, {"S015", "S020"}}));
    EXPECT_EQ(std::string(array.begin() + std::ptrdiff_t(used), array.end()), std::string(3 * 8, '#'));
}

TEST_F(PanelUtilities, ListElementsGoIntoTheNamedValueByKind) {
    host::piping::make_panel_list(20, 1, 2);
    int ier = -1;
    // Handle 0 means that there is no list: the call succeeds and the lines already shown remain.
    const int none = 0, text_kind = 4, real_kind = 1;
    host::piping::set_list_lines(20, 1, {{"kept"}, {}});
    EXPECT_EQ(ptblsu("P20_L101", &none, &text_kind, &ier, 8), 0);
    EXPECT_EQ(host::piping::list_lines(20, 1)[0], (Lines{"kept"}));

    host::piping::set_list_lines(20, 1, {{}, {}});
    const int names = texts({"A1", "B22"}, 80);
    EXPECT_EQ(ptblsu("P20_L101", &names, &text_kind, &ier, 8), 0);
    // Reals are turned into text without needless decimals, so -1.0 is shown as "-1".
    const int reals = real_list({2.5, -1.0});
    EXPECT_EQ(ptblsu("P20_L102", &reals, &real_kind, &ier, 8), 0);
    EXPECT_EQ(host::piping::list_lines(20, 1), (Columns{{"A1", "B22"}, {"2.5", "-1"}}));
    EXPECT_GE(dlg::panels().find("P20_L102")->redisplays, 1);
}

TEST_F(PanelUtilities, SelectedLineGoesIntoValueFieldsBySource) {
    host::piping::make_panel_list(16, 1, 8);
    host::piping::set_list_lines(16, 1,
                                 {{"x", "PIPE-A"}, {"x", "12"}, {"x", "   3.910"}, {"x", "   3.910"}, {"x", "R300"},
                                  {"x", "R300"}, {"x", "S050"}, {"x", "2.5"}});
    // The eight columns have two lines, and the first is "x" throughout, so an "x" in a value
    // field would show that the wrong line was read.
    host::piping::select_line(16, 1, 2);
    struct Value {
        int number, kind, source;
        const char* attribute;
    };
    // The position in this table picks the list column, the number picks the value field: the
    // eighth entry reads column 8 and fills P16_V123. Source 1 converts the element through the
    // standard under the attribute named, sources 0 and 2 take it as it stands here. Kind 4 stores
    // a text, 2 an integer and 1 a real.
    const Value v[] = {{1, 4, 0, ""},        {2, 2, 0, ""},        {3, 4, 1, "PRJWALL"}, {4, 2, 1, "PRJWALL"},
                       {5, 4, 1, "PRJRATNG"}, {6, 1, 1, "PRJRATNG"}, {7, 4, 1, "PRJSIZE"}, {123, 1, 2, ""}};
    std::vector<int> numbers, kinds, sources;
    std::string attributes;
    for (const Value& x : v) {
        numbers.push_back(x.number);
        kinds.push_back(x.kind);
        sources.push_back(x.source);
        // The names are packed without separators, eight characters apiece, so a blank one must
        // still take up its place or the later ones would shift.
        attributes += host::Fixed<8>(x.attribute).raw();
    }
    const int panel = 16, list = 1, count = int(numbers.size());
    int ier = -1;
    EXPECT_EQ(ptbl2v(&panel, &list, "STDA    ", &count, numbers.data(), kinds.data(), sources.data(), attributes.data(),
                     &ier, 8, 8),
              0)
        << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(value_of("P16_V001")->text, "PIPE-A");
    EXPECT_EQ(value_of("P16_V002")->integer, 12);
    // A wall taken as text is written anew with four decimals in eight characters, not copied from
    // the list's "   3.910".
    EXPECT_EQ(value_of("P16_V003")->text, "  3.9100");
    // 3.91 as an integer loses its fraction; rounding would have given 4.
    EXPECT_EQ(value_of("P16_V004")->integer, 3);
    // The standard turns the element code R300 into 300, for text and real alike, and S050 into
    // DN50 below.
    EXPECT_EQ(value_of("P16_V005")->text, "300");
    EXPECT_DOUBLE_EQ(value_of("P16_V006")->real, 300.0);
    EXPECT_EQ(value_of("P16_V007")->text, "DN50");
    EXPECT_DOUBLE_EQ(value_of("P16_V123")->real, 2.5);
    // Looking up the standard must not leave another document current for the caller.
    EXPECT_EQ(current(), kOtherDocument);
}

// A standard passed shorter than eight characters is that name, not what follows it.
TEST_F(PanelUtilities, ShortStandardNameCountsByItsLength) {
    host::piping::make_panel_list(16, 1, 1);
    host::piping::set_list_lines(16, 1, {{"R300"}});
    host::piping::select_line(16, 1, 1);
    const int panel = 16, list = 1, count = 1, number = 5, kind = 4, source = 1;
    // The call is given length 4, so "STDA" is the name; reading eight characters would look for a
    // standard "STDA####".
    const std::string standard = "STDA####";
    int ier = -1;
    EXPECT_EQ(ptbl2v(&panel, &list, standard.data(), &count, &number, &kind, &source, "PRJRATNG", &ier, 4, 8), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(value_of("P16_V005")->text, "300");
}

TEST_F(PanelUtilities, AFailingSourceEndsTheCopyAtOnce) {
    host::piping::make_panel_list(16, 1, 2);
    host::piping::set_list_lines(16, 1, {{"a"}, {"R999"}});
    host::piping::select_line(16, 1, 1);
    // The first column is copied as it stands, the second goes through the standard and fails
    // there.
    const int panel = 16, list = 1, count = 2, numbers[2] = {1, 2}, kinds[2] = {4, 4}, sources[2] = {0, 1};
    int ier = 0;
    // An element code the standard does not know.
    EXPECT_EQ(ptbl2v(&panel, &list, "STDA    ", &count, numbers, kinds, sources, "        PRJRATNG", &ier, 8, 8), 1);
    EXPECT_EQ(ier, 3);
    // Fields filled before the failure keep their new value; nothing is taken back.
    EXPECT_EQ(value_of("P16_V001")->text, "a");
    EXPECT_EQ(value_of("P16_V002"), nullptr);
    // No line selected: the list's code ends it, the value fields untouched.
    host::piping::select_line(16, 1, 0);
    EXPECT_EQ(ptbl2v(&panel, &list, "STDA    ", &count, numbers, kinds, sources, "        PRJRATNG", &ier, 8, 8), 1);
    EXPECT_EQ(ier, host::piping::kNoPanelLine);
    EXPECT_EQ(current(), kOtherDocument);
}

TEST_F(PanelUtilities, LineItemsPromptAndTitleAreRefreshedInOrder) {
    host::piping::make_panel_list(16, 2, 3);
    // Recording has to be on before the call, since the order of refreshes is read from the
    // journal afterwards.
    host::journal::record(true);
    const int panel = 16, list = 2, lines = 3;
    int ier = -1;
    EXPECT_EQ(ptbult(&panel, &list, &lines, &ier), 0);
    Lines refreshed;
    for (const auto& c : host::journal::calls())
        if (c.routine == "HMKHLT") refreshed.push_back(c.key);
    // The three items come first, then the prompt, then the title. Calls of other routines are
    // filtered out and may lie between.
    EXPECT_EQ(refreshed, (Lines{"P16_L201", "P16_L202", "P16_L203", "P16_L2PR", "P16_TITL"}));
    host::journal::reset();
    host::journal::fail("PU9LSDV", 4711, 2);
    EXPECT_EQ(ptbult(&panel, &list, &lines, &ier), 1);
    // The failing routine's own code reaches the caller, beside a return value of 1.
    EXPECT_EQ(ier, 4711);
}

TEST_F(PanelUtilities, TableFileListIsRefilledForTheCallingPanelsApplication) {
    namespace fs = std::filesystem;
    fs::create_directories(dir_ + "/elc");
    fs::create_directories(dir_ + "/pro");
    std::ofstream(dir_ + "/elc/element-table") << "x\n";
    std::ofstream(dir_ + "/pro/process-table") << "x\n";
    host::piping::set_setup_directories("ARW", "TABLE", {{dir_ + "/elc", "ELCAREA"}});
    host::piping::set_setup_directories("PRO", "TABLE", {{dir_ + "/pro", "PROAREA"}});
    host::piping::make_panel_list(10, 1, 1);
    // The directory follows the panel named here, 25 for ARW and 8 for PRO, although the list
    // being filled belongs to panel 10.
    host::piping::set_panel_integer("PNL_NUMB", 25);
    // Nothing to do while the host reports panel 10 as not open.
    EXPECT_EQ(ptbsfn(), 0);
    EXPECT_TRUE(host::piping::list_lines(10, 1)[0].empty());
    host::piping::set_panel_open(10, true);
    EXPECT_EQ(ptbsfn(), 0);
    EXPECT_EQ(host::piping::list_lines(10, 1)[0], (Lines{"element-table"}));
    host::piping::set_panel_integer("PNL_NUMB", 8);
    // Marked open again, so that the second call finds panel 10 open whatever the first one did
    // with it.
    host::piping::set_panel_open(10, true);
    EXPECT_EQ(ptbsfn(), 0);
    // The list is replaced and not added to: element-table is gone.
    EXPECT_EQ(host::piping::list_lines(10, 1)[0], (Lines{"process-table"}));
}

}  // namespace
