// The main run and the element pass: a report of a model's elements, the summary box, the
// report member, and the run's errors with their return codes.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/dmhost/dmhost.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/objects/objects.h"
#include "proprprt/tests/reporter_fixture.h"

namespace {

using reporter_test::Reporter;
using reporter_test::text_lines;

// Adds nothing to Reporter, whose helpers build the folders, definitions and models and start the
// run. It exists so that googletest registers these tests under a suite name of their own.
class ReportRun : public Reporter {};

// Four points on layers 2, 1, 2, 1 (elements 3 to 6 after the master and the set) and two lines
// on layer 1 (7 and 8), sorted by layer, type and element, grouped by layer.
const std::vector<std::string> kReportLines = {
    "1POINTS AND LINES BY LAYER",
    "LAYER        TYPE         /ID/         COLOUR",
    "------------ ------------ ------------ ------------",
    "LAYER : 1",
    "           1            1            4            3",
    "           1            1            6            1",
    "           1            2            7            1",
    "           1            2            8            1",
    "LAYER : 2",
    "           2            1            3            4",
    "           2            1            5            2",
};

// Cuts off the echo of the command file and the summary box, leaving the printed report. The box
// holds several identical rules, so the search must not stop at the first: the last one closes the
// box. The listing must hold at least one line.
std::vector<std::string> after_box(const std::vector<std::string>& listing) {
    // 0 also stands for no rule found. A listing without a box then loses just its first line, and
    // the comparison with the expected report fails.
    std::size_t last_rule = 0;
    for (std::size_t i = 0; i < listing.size(); ++i)
        if (listing[i] == "                      +----------------------------------------+") last_rule = i;
    return {listing.begin() + static_cast<std::ptrdiff_t>(last_rule + 1), listing.end()};
}

// Asks for the print and the member in one run, so that both outputs are compared with the same
// expected lines.
TEST_F(ReportRun, ReportsTheSelectedElementsLineForLine) {
    std::string listing, errors;
    ASSERT_EQ(run(head() + "*PRT\n*WRI TXTLIB\n*REPORT LAYREP\n*RUN\n", &listing, &errors), 0) << errors;
    auto lines = after_box(text_lines(listing));
    EXPECT_EQ(lines, kReportLines);
    // The member holds the same lines in records of the page width.
    const std::vector<std::string> member = text_lines(member_text());
    ASSERT_EQ(member.size(), kReportLines.size());
    // The leading 1 of the printed title is the page control character of the listing. The member
    // has no such column, so its first record is the title from the second character on.
    EXPECT_EQ(member[0], kReportLines[0].substr(1));
    for (std::size_t i = 1; i < kReportLines.size(); ++i) EXPECT_EQ(member[i], kReportLines[i]);
    // text_lines hides the padding, so the raw text is checked here: 25 characters of title and 35
    // blanks fill the page width of 60, and the line end makes 61.
    EXPECT_EQ(member_text().substr(0, 61), std::string("POINTS AND LINES BY LAYER") + std::string(35, ' ') + "\n");
}

// An element that stands for an object is reported as its object: the point at (2, 0, 0)
// (element 4) is linked to an object, whose own element comes after the model's.
TEST_F(ReportRun, AnElementOfAnObjectIsReportedAsTheObject) {
    // Builds a variant of PLAN A in memory, links an object to it and stores it over the fixture's
    // model, so that the run reads the link back from the library.
    std::string why;
    auto m = host::model::build(reporter_test::kModelText, &why);
    ASSERT_TRUE(m) << why;
    host::model::put(1, std::move(m));
    host::objects::define_class("RPTOBJ");
    int ier = 0;
    // The last argument is the element the object stands for. The object's own element gets the
    // next free number: the model ends at element 8, so 9 is expected below.
    const int object = host::objects::create(1, "RPTOBJ", &ier, {}, {}, {}, 4);
    const int n = 1, one = 1;
    const host::Fixed<80> field("PLAN A");
    // Host convention: 0 is success, and the lengths of the two character arguments, 8 for the
    // library and 80 for the name, follow after ier.
    ASSERT_EQ(gimwri(&n, "TESTMODL", field.data(), &one, &one, &ier, 8, 80), 0) << ier;
    // Drops the model and the object from memory, so that what the report shows can come only from
    // the stored model.
    host::model::clear_all();
    host::objects::clear();
    std::string listing, errors;
    ASSERT_EQ(run(head("*PT") + "*PRT\n*RUN\n", &listing, &errors), 0) << errors;
    // The point's line shows the object (type 40, element 9) in its place.
    ASSERT_EQ(object, 9);
    // Element 4 would have been the first line of layer 1. As type 40 it sorts behind the point of
    // type 1, so its line moves below element 6.
    const std::vector<std::string> want = {
        kReportLines[0], kReportLines[1], kReportLines[2], "LAYER : 1",
        "           1            1            6            1",
        "           1           40            9            1",
        "LAYER : 2",
        "           2            1            3            4",
        "           2            1            5            2",
    };
    EXPECT_EQ(after_box(text_lines(listing)), want);
    // The object layer outlives the test, so it is emptied again for the tests that follow.
    host::objects::clear();
}

// A model of a project structure gives its elements the project attributes the element pass made
// from its project record; a model read after it, outside any project, gives them none.
TEST_F(ReportRun, ElementsOfAProjectModelCarryItsProjectRecord) {
    // Differs from PLAN A by its project record. Its point is reported as element 4, a number that
    // PLAN A also uses, so the two lines can be told apart only by their project.
    write_model("PLAN P", "model 100000 10\nproject 4711\nset GEO\npoint 9 0 0\n");
    definition("BYPROJ", "text \"BY PROJECT\"\npage 60 60\nproperty PROJECT 1 1\nproperty /ID/ 2 5\n");
    // The replaced texts are 11 characters long. If head() no longer held one of them, find would
    // give npos and replace would throw, so the test cannot pass by running the unchanged
    // commands.
    std::string commands = head("*PT");
    commands.replace(commands.find("*RPT LAYERS"), 11, "*RPT BYPROJ");
    // PLAN P must come first: attributes left over from it would then show on the elements of PLAN
    // A, which have to come out under project 0.
    commands.replace(commands.find("*MOD PLAN A"), 11, "*MOD PLAN P\n*MOD PLAN A");
    host::journal::record(true);
    std::string listing, errors;
    ASSERT_EQ(run(commands + "*PRT\n*RUN\n", &listing, &errors), 0) << errors;
    // One creation for two models: the model without a project record causes none.
    EXPECT_EQ(host::journal::count("ATCCRE"), 1);
    const std::vector<std::string> want = {
        "1BY PROJECT", "PROJECT      /ID/", "------------ ------------",
        "PROJECT : 0", "           0            3", "           0            4", "           0            5",
        "           0            6",
        "PROJECT : 4711", "        4711            4",
    };
    EXPECT_EQ(after_box(text_lines(listing)), want);
    // Recording and its calls are shared by the whole process, and would otherwise reach into the
    // counts of later tests.
    host::journal::reset();
}

// Compares the box character by character, together with the first report line, which shows that
// nothing stands between the two.
TEST_F(ReportRun, PrintsTheSummaryBox) {
    std::string listing;
    ASSERT_EQ(run(head() + "*PRT\n*RUN\n", &listing), 0);
    const std::vector<std::string> all = text_lines(listing);
    std::vector<std::string> box;
    bool in = false;
    for (const std::string& l : all) {
        // The echoed commands come first and begin with a blank. A line of just the page control
        // character 1 opens the page of the box.
        if (l == "1") in = true;
        if (in) box.push_back(l);
        // 25 lines of the box, from the lone 1 to the closing rule, and the report's title.
        if (in && box.size() == 26) break;
    }
    const std::string p(22, ' ');
    // The figures follow from the report. Width: 4 columns of 12 characters and 3 blanks between
    // them give 51. Length: 3 heading lines, 2 break lines and 6 element lines give 11.
    const std::vector<std::string> want = {
        "1", "", "",
        p + "+----------------------------------------+",
        p + "| 20260714  10:20:30" + std::string(21, ' ') + "|",
        p + "|                                        |",
        p + "|        REPORTER : LAYERS               |",
        p + "+----------------------------------------+",
        p + "| POINTS AND LINES BY LAYER              |",
        p + "+----------------------------------------+",
        p + "|    PAGE WIDTH  :  60 CHARACTERS        |",
        p + "|    PAGE LENGTH :  60 LINES             |",
        p + "|    NUMBER OF PROPERTIES :   4          |",
        p + "+----------------------------------------+",
        p + "|    NUMBER OF COLUMNS :   4             |",
        p + "|    REPORT WIDTH      :  51 CHARACTERS  |",
        p + "|                                        |",
        p + "|    ELEMENTS PROCESSED  :     6         |",
        p + "|    ACTIVE PROPERTIES   :     4         |",
        p + "|    BREAK  PROPERTIES   :     1         |",
        p + "|    MAXIMUM LEVEL USED  :     4         |",
        p + "|                                        |",
        // 5E + E + NP + 15 with one break property: 30 + 6 + 11 + 15
        p + "|    MAXIMUM LENGTH      :    62 LINES   |",
        p + "|    REPORT  LENGTH (NP) :    11 LINES   |",
        p + "+----------------------------------------+",
        "1POINTS AND LINES BY LAYER",
    };
    EXPECT_EQ(box, want);
}

// Replaces the fixture's definition by one with a short page and another language, and uses a
// selection with a group order, so that the optional lines of the box and the paging show in one
// run.
TEST_F(ReportRun, GroupOrderLanguageAndPaging) {
    definition("LAYERS", "text \"BY LAYER\"\npage 60 6\nlanguage 2\n"
                         "property LAYER 1 1\nproperty COLOUR 9 5\nproperty /ID/ 3 5\n");
    std::string listing, errors;
    ASSERT_EQ(run(head("*PT+*APRT+*LN") + "*PRT\n*PAG\n*RUN\n", &listing, &errors), 0) << errors;
    const std::vector<std::string> all = text_lines(listing);
    const std::string p(22, ' ');
    // Language 2 dates in French, and the reporter writes the month in English.
    const std::string date = "14 JULY 2026" + std::string(10, ' ') + "10:20:30";
    // The text field of the box is 38 characters wide between its inner blanks. The date takes 12,
    // the gap 10 and the time 8, so 8 blanks fill it up.
    EXPECT_NE(std::find(all.begin(), all.end(), p + "| " + date + std::string(38 - date.size(), ' ') + " |"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), p + "|         INCLUDING A GROUP ORDER        |"), all.end());
    // Pages of 6 lines, each opened by the three heading lines.
    std::vector<std::string> lines = after_box(all);
    // COLOUR is the second column, yet the lines run by /ID/: element 4 with colour 3 precedes
    // element 6 with colour 1. The second page stops after five lines, because the sixth would be
    // the break line of layer 2, which opens the next page with its elements. Only the first page
    // carries the control character 1, and a break line is not repeated when its group runs on.
    const std::vector<std::string> want = {
        "1BY LAYER", "LAYER        COLOUR       /ID/", "------------ ------------ ------------",
        "LAYER : 1",
        "           1            3            4",
        "           1            1            6",
        "BY LAYER", "LAYER        COLOUR       /ID/", "------------ ------------ ------------",
        "           1            1            7",
        "           1            1            8",
        "BY LAYER", "LAYER        COLOUR       /ID/", "------------ ------------ ------------",
        "LAYER : 2",
        "           2            4            3",
        "           2            2            5",
    };
    EXPECT_EQ(lines, want);
}

// Covers a page wider than the line the reporter can build: the record keeps the page's length,
// the text ends where the line ends.
TEST_F(ReportRun, RecordsWiderThanTheOutputStayBlankBeyondIt) {
    // Eighty columns of 13 characters make a line of the whole 1000; a page of 1200 gets records
    // whose characters from 1000 on stay blank. The box cannot show the width in its three places.
    std::string def = "text \"WIDE\"\npage 1200 60\n";
    // 80 cells of 13 characters are 1040, more than the line takes, so the cut falls inside a cell
    // and not at the end of the text.
    for (int i = 0; i < 80; ++i) def += "property /ID/ 1 5\n";
    definition("LAYERS", def);
    write_model("PLAN A", "model 100000 10\nset GEO\npoint 1 2 3\n");
    std::string listing, errors;
    ASSERT_EQ(run(head("*PT") + "*WRI TXTLIB\n*REPORT LAYREP\n*RUN\n", &listing, &errors), 0) << errors;
    EXPECT_NE(listing.find("|    PAGE WIDTH  : *** CHARACTERS        |"), std::string::npos);
    const std::string m = member_text();
    // Title, two heading lines and one element, each a record of 1200 characters and a line end.
    // No property breaks here, so there is no break line.
    ASSERT_EQ(m.size(), 4 * 1201u);
    std::string cells;
    for (int i = 0; i < 80; ++i) cells += "           3 ";
    // One of the 1000 characters is the control character, which the member does not get, so 999
    // remain. They hold 76 whole cells (988) and the 11 leading blanks of the 77th, whose digit is
    // cut off.
    EXPECT_EQ(m.substr(3 * 1201, 999), cells.substr(0, 999));
    // Positions 999 to 1199 are the 201 blanks, and the line end makes 202.
    EXPECT_EQ(m.substr(3 * 1201 + 999, 202), std::string(201, ' ') + "\n");
}

TEST_F(ReportRun, AnExistingMemberIsReplacedOnlyWhenAsked) {
    // Puts a member into the text library's folder directly, as if an earlier run had left it.
    write("txt/LAYREP", "OLD REPORT\n");
    std::string listing, errors;
    // Error 280 has severity 4, hence return code 1 and not 2.
    EXPECT_EQ(run(head() + "*WRI TXTLIB\n*REPORT LAYREP\n*RUN\n", &listing, &errors), 1);
    EXPECT_NE(errors.find("CRPMON ERROR 280 : THE REPORT MEMBER EXISTS AND IS NOT REPLACED : LAYREP"), std::string::npos)
        << errors;
    EXPECT_EQ(member_text(), "OLD REPORT\n");
    // The commands differ from the first run by *REPLACE alone. Message 281 still appears among
    // the errors but leaves the return code at 0.
    EXPECT_EQ(run(head() + "*WRI TXTLIB\n*REPORT LAYREP\n*REPLACE\n*RUN\n", &listing, &errors), 0);
    EXPECT_NE(errors.find("CRPMON ERROR 281 : THE REPORT MEMBER IS REPLACED : LAYREP"), std::string::npos);
    EXPECT_EQ(text_lines(member_text())[0], "POINTS AND LINES BY LAYER");
}

// Sets return code 2 for refused definitions and selections against 1 for a valid selection that
// finds no element.
TEST_F(ReportRun, RunErrorsGiveTheReturnCodeOfTheirSeverity) {
    struct Case {
        const char* what;
        std::string definition;  // empty: the fixture's
        std::string selection;
        const char* message;
        int rc;
    };
    const Case cases[] = {
        {"a definition without property", "text \"EMPTY\"\n", "*PT", "CRPMON ERROR 513", 2},
        {"no property is a column", "property LAYER 1 1 3\nproperty TYPE 2 5 4\n", "*PT", "CRPMON ERROR 512", 2},
        {"a definition line it cannot take", "page 60 60\nproperty HEIGHT 1 1\n", "*PT",
         "RPTCHA ERROR 514 : THE REPORTER DEFINITION HOLDS A STATEMENT IT CANNOT TAKE : LINE 2", 2},
        {"no definition of that name", "", "*PT", "", 2},
        {"a selection word that is none", "", "*PT+*XX", "CRPMON ERROR 301 : THE MULTI-SELECTION TEXT IS REFUSED", 2},
        {"nothing selected", "", "*CI", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.definition.empty()) definition("LAYERS", c.definition);
        // The case is recognised by its description, so the text here and in the table must be
        // changed together.
        if (std::string_view(c.what) == "no definition of that name") std::filesystem::remove(root / "rpt" / "LAYERS.rpt");
        std::string listing, errors;
        const int rc = run(head(c.selection) + "*PRT\n*RUN\n", &listing, &errors);
        EXPECT_EQ(rc, c.rc);
        // An empty message is found in any text: for those cases the return code and the missing
        // box are the whole check.
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        // No box and no report after a failed run.
        EXPECT_EQ(listing.find("REPORTER :"), std::string::npos);
        // Puts back a valid definition after a removed or refused one. Later cases with an empty
        // definition run with this single property, so their errors must not depend on the
        // fixture's four.
        definition("LAYERS", "property LAYER 1 1\n");
    }
}

// Host services that fail: the reporter's error for each, and no report member left behind.
TEST_F(ReportRun, HostFailuresGiveTheReportersErrors) {
    // routine names the host service to fail, key narrows it to calls for one library, and nth
    // picks the call. RPTLIB's second ACCESX call is used because the first belongs to the
    // command-file check, which would report another error.
    struct Case {
        const char* routine;
        const char* key;
        int nth;
        const char* message;
    };
    const Case cases[] = {
        {"DDLIB", "MODEL", 1, "CRPLEC ERROR 351 : THE MODEL OR SESSION LIBRARY CANNOT BE LOOKED UP\n"},
        {"ALODYN", "MODEL", 1, "CRPLEC ERROR 370 : THE MODEL OR SESSION LIBRARY CANNOT BE ALLOCATED (HOST CODE 77)"},
        {"ACCESX", "MODLIB", 1, "CRPLEC ERROR 821 : THE LIBRARY IS UNKNOWN IN THE PROJECT OR CANNOT BE READ : MODLIB"},
        {"DDLIB", "REPORTER", 1, "CRPLEC ERROR 151 : THE REPORTER LIBRARY CANNOT BE LOOKED UP\n"},
        {"ALODYN", "REPORTER", 1, "CRPLEC ERROR 170 : THE REPORTER LIBRARY CANNOT BE ALLOCATED (HOST CODE 77)"},
        {"DDLIB", "TXTUSER", 1, "CRPLEC ERROR 251 : THE TEXT LIBRARY CANNOT BE LOOKED UP\n"},
        {"FICALL", "", 1, "CRPLEC ERROR 270 : THE TEXT LIBRARY CANNOT BE ALLOCATED FOR WRITING (HOST CODE 77)"},
        {"ALTES", "", 1, "CRPLEC ERROR 501 : STORAGE CANNOT BE OBTAINED\n"},
        {"ACCESX", "RPTLIB", 2, "CRPMON ERROR 192 : THE REPORTER LIBRARY MAY NOT BE READ\n"},
        {"RPTINI", "", 1, "CRPMON ERROR 505 : THE REPORT ENGINE CANNOT BE INITIALISED : ENGINE STORAGE REFUSED"},
        {"GIUMSL", "", 1, "CRPMON ERROR 310 : THE MULTI-SELECTION FAILED\n"},
        {"FSOUVR", "", 1, "CRPMON ERROR 204 : THE REPORT MEMBER CANNOT BE OPENED\n"},
        {"FSECRI", "", 4, "CRPMON ERROR 285 : A RECORD OF THE REPORT IS REFUSED BY THE TEXT LIBRARY\n"},
        {"FSFERM", "", 1, "CRPMON ERROR 205 : THE REPORT MEMBER CANNOT BE CLOSED\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        // Removes the failure set by the previous case, so that one service fails at a time.
        host::journal::reset();
        // 77 is an arbitrary host code. It returns in the messages that print a host code, which
        // shows that the code is passed on.
        host::journal::fail(c.routine, 77, c.nth, c.key);
        std::string listing, errors;
        EXPECT_EQ(run(head() + "*PRT\n*WRI TXTLIB\n*REPORT LAYREP\n*RUN\n", &listing, &errors), 2);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_FALSE(std::filesystem::exists(root / "txt" / "LAYREP"));
        // Counting the folder's entries also catches a partly written report under another name,
        // as could remain when the fourth record is refused after three were written.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "txt"), {}), 0);
        // The model slot must be empty even when the failure comes after the model was read, or
        // the next run in this process would find it occupied.
        EXPECT_EQ(host::model::slot(1), nullptr);
    }
    host::journal::reset();
}

// The engine's, the selection's and the text library's own services failing: the run ends with
// return code 2, the report that was there stays, and no model is left read.
TEST_F(ReportRun, EngineAndLibraryServicesThatFailEndTheRun) {
    // Here nth may count calls made during the command-file reading too. A case must be adapted
    // when the run gains or loses a call to its routine.
    struct Case {
        const char* routine;
        int nth;
        const char* message;  // empty: the failing service has reported it
    };
    const Case cases[] = {
        {"GX2DCL", 1, ""},
        {"RPTCO3", 1, "CRPMON ERROR 506 : THE REPORT CONTEXT TEMPLATE CANNOT BE PREPARED (HOST CODE 77)\n"},
        {"RPTCO2", 1, "CRPMON ERROR 506 : THE REPORT CONTEXT TEMPLATE CANNOT BE PREPARED (HOST CODE 77)\n"},
        {"EGKMOD", 2, "CRPMON ERROR 507 : A VIEW OF THE PROGRAM WORK BLOCK CANNOT BE DECLARED : OFPGM8\n"},
        {"FILCLO", 3, "CRPMON ERROR 821 : THE LIBRARY IS UNKNOWN IN THE PROJECT OR CANNOT BE READ : RPTLIB\n"},
        {"GJ0PGM", 1, "CRPMON ERROR 508 : THE OBJECT LAYER CANNOT BE PREPARED FOR THE REPORTER (HOST CODE 77)\n"},
        {"GUMKST", 1, "CRPMON ERROR 310"},     {"GUMKST", 2, "CRPMON ERROR 310"},
        {"GJ0ISF", 3, ""},  {"GX2MRN", 1, ""},  {"GX2MRV", 1, ""},
        {"FSLRECL", 1, "CRPMON ERROR 204"},    {"FSUANN", 1, "CRPMON ERROR 204"},
        {"GJ0WCE", 1, ""},  {"GJ0SLC", 1, ""},  {"GJ0PSV", 1, ""},  {"EGPILC", 1, ""},  {"GJ0WMV", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " call " + std::to_string(c.nth));
        // Written anew for each case, so that a report lost in one case does not make the
        // following ones fail.
        write("txt/LAYREP", "OLD REPORT\n");
        host::journal::reset();
        host::journal::fail(c.routine, 77, c.nth);
        std::string listing, errors;
        EXPECT_EQ(run(head() + "*PRT\n*WRI TXTLIB\n*REPORT LAYREP\n*REPLACE\n*RUN\n", &listing, &errors), 2);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        // *REPLACE is given, so the old text may be replaced, but only by a finished report: until
        // then it has to stay readable under its name.
        EXPECT_EQ(member_text(), "OLD REPORT\n");
        // The one entry is the old report, so no working file remains beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "txt"), {}), 1);
        EXPECT_EQ(host::model::slot(1), nullptr);
    }
    host::journal::reset();
}

// The program work block starts with its first two words 0, whatever its storage held.
TEST_F(ReportRun, TheWorkBlockStartsEmpty) {
    // Gets the block under the same name as the reporter before the run does, so that its storage
    // can be filled with a pattern first.
    const int kind = -72, count = 13;
    int pos = 0, ier = 0;
    ASSERT_EQ(envget(&kind, &count, &pos, "REPORTER", &ier, 8), 0);
    // pos counts units of 8 bytes from 1, so position 1 is byte 0 and position 3 is byte 16.
    unsigned char* block = host::ensor().bytes().data() + std::size_t(pos - 1) * 8;
    // Fills four words of 4 bytes: the two that must be cleared and two behind them as a guard.
    std::memset(block, 0xA5, 16);
    std::string listing, errors;
    ASSERT_EQ(run(head() + "*PRT\n*RUN\n", &listing, &errors), 0) << errors;
    EXPECT_EQ(std::vector<unsigned char>(block, block + 8), std::vector<unsigned char>(8, 0));
    // The third word keeps the pattern: the start clears two words and leaves the rest of the
    // block as it was.
    EXPECT_EQ(block[8], 0xA5);
}

// The first model's object layer works with the user's setups; a second model is not prepared.
TEST_F(ReportRun, TheFirstModelTakesTheUsersSetups) {
    // The same content under a second name, so that the two models differ just in their place in
    // the run.
    write_model("PLAN B", reporter_test::kModelText);
    host::objects::declare_setups("USER", {"HVACPRVT", "PIPEPRVT"});
    // Clears the calls made while the models were written, which would otherwise be counted with
    // those of the run.
    host::journal::reset();
    host::journal::record(true);
    std::string commands = head() + "*PRT\n*RUN\n", listing, errors;
    commands.replace(commands.find("*MOD PLAN A"), 11, "*MOD PLAN A\n*MOD PLAN B");
    EXPECT_EQ(run(commands, &listing, &errors), 0) << errors;
    // The setups are declared for the whole process, so they are withdrawn before the checks.
    host::objects::declare_setups("USER", {});
    // The model is gone with its work setups once the pass ends: the calls show the preparation.
    std::vector<std::string> order;
    // Keeps the preparation calls in the order they were made and leaves out the others, so that
    // unrelated host calls may change without breaking the test.
    for (const auto& call : host::journal::calls())
        for (const char* r : {"GJ0WCE", "GJ0SLC", "GJ0PSV", "EGPILC", "GJ0WMV", "GX2RRP"})
            if (call.routine == r) order.push_back(call.routine);
    EXPECT_EQ(order, (std::vector<std::string>{"GJ0WCE", "GJ0SLC", "GJ0PSV", "EGPILC", "GJ0WMV", "GX2RRP"}));
    EXPECT_EQ(host::journal::count("GJ0WCE"), 1);
    EXPECT_EQ(host::journal::count("GJ0WMV"), 1);
    // Six elements from each of the two models: the second is reported in full although it is not
    // prepared.
    EXPECT_NE(listing.find("ELEMENTS PROCESSED  :    12"), std::string::npos) << listing;
    host::objects::clear();
    host::journal::reset();
}

TEST_F(ReportRun, ADefinitionNameReachesNoOtherFolder) {
    // Lies one folder above the reporter library, exactly where ../LAYERS would lead, so a name
    // used as a path would find a valid definition and the run would succeed.
    write("LAYERS.rpt", "property LAYER 1 1\n");
    std::string commands = head() + "*PRT\n*RUN\n", listing, errors;
    commands.replace(commands.find("*RPT LAYERS"), 11, "*RPT ../LAYERS");
    EXPECT_EQ(run(commands, &listing, &errors), 2);
    EXPECT_NE(errors.find("RPTCHA ERROR 511 : THE REPORTER DEFINITION CANNOT BE READ : ../LAYERS"), std::string::npos)
        << errors;
}

// The commands name neither *REAMOD nor *MOD, so the pass has to take its names from *SES. *LN
// selects the two lines of the model, hence 2 elements.
TEST_F(ReportRun, SessionsAreReadWhenNoModelIsNamed) {
    const std::string commands = "*GRP DESIGN\n*USR JDOE\n*PWD secret\n*PRJ DEMO\n*REARPT RPTLIB\n*RPT LAYERS\n"
                                 "*REASESS SESLIB\n*SES PLAN A\n*MSL *LN\n*PRT\n*RUN\n";
    std::string listing, errors;
    ASSERT_EQ(run(commands, &listing, &errors, ""), 0) << errors;
    EXPECT_NE(listing.find("ELEMENTS PROCESSED  :     2"), std::string::npos);
}

// The file exists, so the failure comes from reading its content and not from the lookup. The
// member is requested to show that a run ended in the element pass creates none.
TEST_F(ReportRun, ADamagedModelEndsTheRunAndNothingIsWritten) {
    write("models/BROKEN.vlm", "not a model\n");
    std::string commands = head() + "*WRI TXTLIB\n*REPORT LAYREP\n*RUN\n";
    commands.replace(commands.find("*MOD PLAN A"), 11, "*MOD BROKEN");
    std::string listing;
    EXPECT_EQ(run(commands, &listing), 2);
    EXPECT_FALSE(std::filesystem::exists(root / "txt" / "LAYREP"));
}

}  // namespace

namespace {

// *DAT writes the user data into the library the project names for "PGMUSR": the reporter and
// its libraries, one column a property, and the values of each element in the report's order.
TEST_F(ReportRun, TheUserDataHoldTheColumnsAndTheValuesOfEachElement) {
    std::filesystem::create_directories(root / "userdata");
    // Replaces the whole library list, so the model and reporter libraries have to be named again
    // beside the new one.
    write("libraries", "MODEL MODLIB models\nREPORTER RPTLIB rpt\nUSERDATA PGMUSR userdata\n");
    std::string listing, errors;
    // *DAT counts as an output by itself: without *PRT or *WRI the run is not refused with error
    // 804.
    ASSERT_EQ(run(head() + "*DAT USERDAT\n*RUN\n", &listing, &errors), 0) << errors;
    // The file is named after the reporter, not after the value given with *DAT.
    std::ifstream f(root / "userdata" / "LAYERS.dat", std::ios::binary);
    const std::vector<std::string> got = text_lines(std::string(std::istreambuf_iterator<char>(f), {}));
    // The VALUES lines follow the order of kReportLines without its break lines, and the layer
    // stands in each of them.
    const std::vector<std::string> want = {
        "REPORTER LAYERS",
        "HEADER 20260714  10:20:30",
        "LIBRARY REPORTER.RPTLIB",
        "MODELS MODEL.MODLIB",
        "COLUMN LAYER           AN",
        "COLUMN TYPE            AN",
        "COLUMN /ID/            I",
        "COLUMN COLOUR          AN",
        "VALUES 1 1 4 3",
        "VALUES 1 1 6 1",
        "VALUES 1 2 7 1",
        "VALUES 1 2 8 1",
        "VALUES 2 1 3 4",
        "VALUES 2 1 5 2",
        "END",
    };
    EXPECT_EQ(got, want);
}

// Without a library for "PGMUSR" the run ends with 750 after asking, and writes nothing.
TEST_F(ReportRun, UserDataWithoutTheirLibraryEndWith750) {
    host::journal::record(true);
    std::string listing, errors;
    EXPECT_EQ(run(head() + "*DAT USERDAT\n*RUN\n", &listing, &errors), 2);
    // The library is looked for once, and RPTLAE is not reached after the lookup has failed.
    EXPECT_EQ(host::journal::count("DDNLIS"), 1);
    EXPECT_EQ(host::journal::count("RPTLAE"), 0);
    EXPECT_NE(errors.find("CRPMON ERROR 750"), std::string::npos) << errors;
}

}  // namespace
