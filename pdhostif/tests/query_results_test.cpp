// The parts of a query result read through the panel module: the walk over a result, the
// arguments refused before the panel is asked, its failures and the trace of the values.
#include <cstring>
#include <string>
#include <vector>

#include "host/dmtrace/dmtrace.h"
#include "host/panel/panel.h"
#include "pdhostif/tests/session_test_support.h"

namespace {

namespace journal = host::journal;
namespace panel = host::panel;

using Nip = int(const char*, int*, int*, std::size_t);
using Oip = int(const char*, const int*, char*, int*, std::size_t, std::size_t);
using Nva = int(const char*, const int*, int*, char*, int*, int*, std::size_t, std::size_t);
using Rva = int(const char*, const int*, const int*, const int*, const char*, const int*, int*, const char*, char*,
                int*, int*, void*, int*, std::size_t, std::size_t, std::size_t, std::size_t);
// These types are written out by hand, not taken from a declaration, so a change to an entry's
// arguments must be repeated in its alias. The std::size_t arguments at the end are the lengths of
// the text arguments, in their order.
const host::Bound<Nip> gdenip{"PDHOSTIF", "GDENIP"};
const host::Bound<Oip> gdeoip{"PDHOSTIF", "GDEOIP"};
const host::Bound<Nva> gdenva{"PDHOSTIF", "GDENVA"};
const host::Bound<Rva> gderva{"PDHOSTIF", "GDERVA"};

// Gives exactly n characters, blank-padded or cut; label and table below fix n at 19 and 18.
std::string padQueryResults(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
std::string label(const std::string& s) {
    return padQueryResults(s, 19);
}
std::string table(const std::string& s) {
    return padQueryResults(s, 18);
}
// The name of the refused argument, at its 17 characters, as the last call left it in the shared
// message area.
std::string parameter() { return std::string(host::gmacer().text(host::gm::kTexts, 17)); }

// The object pair of a row: COID then COMPID.
std::string pair(const char* coid, const char* compid) {
    return padQueryResults(coid, 8) + padQueryResults(compid, 8);
}

// What one read gave back. The -1 and '?' defaults are values by which an output that was never
// set can be told.
struct Value {
    int r, ier, written = -1, length = -1;
    std::string flag = "?", bytes;
};
// Reads one row of a table in a part into items times width bytes, 16 by default, which is exactly
// one COID and COMPID pair. Rows count from 1, and the column name is left blank.
Value read(const std::string& part, int format, const std::string& tab, int row, int items = 2, int width = 8) {
    Value v;
    std::vector<char> out(std::size_t(items * width), '#');
    const std::string column = table("");
    char flag = '?';
    int reserved = 0;
    // Four lengths close the call, for the part, table, column and flag. The output buffer is
    // untyped and has none, so items and width are all that tell the entry how much room there is.
    v.r = gderva(part.data(), &format, &items, &width, tab.data(), &row, &v.written, column.data(), &flag,
                 &v.length, &reserved, out.data(), &v.ier, 19, 18, 18, 1);
    v.flag = std::string(1, flag);
    v.bytes.assign(out.begin(), out.end());
    return v;
}

class QueryResults : public ::testing::Test {
protected:
    void SetUp() override {
        journal::reset();
        guerjo();
        panel::reset();
        // RES1 has a first part with two tables, of two rows and one row, and a second part
        // without tables. EMPTY exists but has no parts, which must give a count of 0 and not an
        // error.
        panel::set_result("RES1", {{"RES1.P1", {{"VELKA_MODEL", {pair("M1", "C1"), pair("M2", "C2")}},
                                                 {"VELKA_PLOT", {pair("S1", "D1")}}}},
                                   {"RES1.P2", {}}});
        panel::set_result("EMPTY", {});
    }
    // The withdrawal switch, trace level and sink are set for the whole process, so they are put
    // back here even when a test stopped at a failed assertion.
    void TearDown() override {
        host::set_withdraw_errors(false);
        host::dmtrace::set_call_level(0);
        host::dmtrace::set_sink({});
        panel::reset();
        journal::reset();
        guerjo();
    }
};

TEST_F(QueryResults, AResultIsWalkedPartByPartAndRowByRow) {
    int count = -1, ier = -1;
    ASSERT_EQ(gdenip(label("RES1").data(), &count, &ier, 19), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(gdenip(label("EMPTY").data(), &count, &ier, 19), 0);
    EXPECT_EQ(count, 0);

    std::string part(19, 'x');
    // Parts count from 1, and number 0 gives the label of the result itself. The first pair is
    // spelled std::pair because the element type is deduced from it; the bare braces after it are
    // converted to that type.
    for (auto [n, want] : {std::pair{1, "RES1.P1"}, {2, "RES1.P2"}, {0, "RES1"}}) {
        ASSERT_EQ(gdeoip(label("RES1").data(), &n, part.data(), &ier, 19, 19), 0) << n;
        EXPECT_EQ(part, label(want)) << n;
    }

    // Room for one table: both are counted, the first only is written.
    std::string tables(36, '#');
    int rows[2] = {-1, -1};
    int capacity = 1;
    ASSERT_EQ(gdenva(label("RES1.P1").data(), &capacity, &count, tables.data(), rows, &ier, 19, 18), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(tables, table("VELKA_MODEL") + std::string(18, '#'));
    EXPECT_EQ(rows[0], 2);
    EXPECT_EQ(rows[1], -1);
    capacity = 2;
    ASSERT_EQ(gdenva(label("RES1.P2").data(), &capacity, &count, tables.data(), rows, &ier, 19, 18), 0);
    EXPECT_EQ(count, 0);

    const Value v = read(label("RES1.P1"), 4, table("VELKA_MODEL"), 2);
    ASSERT_EQ(v.r, 0);
    EXPECT_EQ(v.bytes, pair("M2", "C2"));
    // Two items of 8 bytes: the whole pair was written, so the flag stays blank.
    EXPECT_EQ(v.written, 16);
    EXPECT_EQ(v.flag, " ");
    // More asked than the row holds: the rest blank and flagged.
    const Value w = read(label("RES1.P1"), 4, table("VELKA_PLOT"), 1, 3, 8);
    ASSERT_EQ(w.r, 0);
    EXPECT_EQ(w.bytes, pair("S1", "D1") + std::string(8, ' '));
    EXPECT_EQ(w.flag, "N");
}

TEST_F(QueryResults, FieldsShorterOrLongerThanTheirWidthAreTakenAtTheirLength) {
    // A label of four characters is read as four, one of 25 as its first 19.
    int count = -1, ier = -1;
    // The long label is "RES1" padded to 19 followed by six more characters. It finds the result
    // only if the tail is ignored.
    const std::string shortest = "RES1", longest = label("RES1") + "EXTRA!";
    ASSERT_EQ(gdenip(shortest.data(), &count, &ier, shortest.size()), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(gdenip(longest.data(), &count, &ier, longest.size()), 0);
    EXPECT_EQ(count, 2);
    // An output field is filled to its own length: cut when shorter, blank-padded when longer.
    const int one = 1;
    std::string cut(5, '#'), wide(24, '#');
    ASSERT_EQ(gdeoip(shortest.data(), &one, cut.data(), &ier, shortest.size(), cut.size()), 0);
    // "RES1.P1" has seven characters, so the first five remain in a field of five.
    EXPECT_EQ(cut, "RES1.");
    ASSERT_EQ(gdeoip(shortest.data(), &one, wide.data(), &ier, shortest.size(), wide.size()), 0);
    EXPECT_EQ(wide, padQueryResults("RES1.P1", 24));
}

TEST_F(QueryResults, RefusedArgumentsFailBeforeThePanelIsAsked) {
    journal::record(true);
    const std::string blank = label("");
    int count = -1, ier = -1, capacity = 4, rows[4];
    std::string out(72, ' ');
    const int minus = -1, zero = 0;
    // Each call is made on its own so that the parameter it left can be read.
    auto check = [&](const char* what, auto call, const char* param, const char* host_routine) {
        guerjo();
        ier = -1;
        EXPECT_EQ(call(), 1) << what;
        EXPECT_EQ(ier, 16552) << what;
        EXPECT_EQ(parameter(), padQueryResults(param, 17)) << what;
        EXPECT_EQ(journal::count(host_routine), 0) << what;
    };
    check("GDENIP blank", [&] { return gdenip(blank.data(), &count, &ier, 19); }, "DATA RESULT LABEL", "DQQNIP");
    check("GDEOIP blank", [&] { return gdeoip(blank.data(), &zero, out.data(), &ier, 19, 19); }, "DATA RESULT LABEL",
          "DQQOIP");
    check("GDEOIP -1", [&] { return gdeoip(label("RES1").data(), &minus, out.data(), &ier, 19, 19); },
          "CURRENT NUMBER", "DQQOIP");
    check("GDENVA blank", [&] { return gdenva(blank.data(), &capacity, &count, out.data(), rows, &ier, 19, 18); },
          "DATA RESULT LABEL", "DQQNVA");
    // read keeps its own ier inside the Value, so the lambda copies it out for check to look at.
    check("GDERVA blank", [&] { Value v = read(blank, 4, table("VELKA_MODEL"), 1); ier = v.ier; return v.r; },
          "DATA PART LABEL", "DQQRVA");
    // Each of these lies just outside an accepted range: -1 and 7 around 0 to 6, 9 and 17 around
    // 10 to 16, 19 and 27 around 20 to 26.
    for (int f : {-1, 7, 9, 17, 19, 27})
        check("GDERVA format", [&] { Value v = read(label("RES1.P1"), f, table("VELKA_MODEL"), 1); ier = v.ier;
                                     return v.r; },
              "FORMAT", "DQQRVA");
    // The edges of the three ranges are accepted. They come last because the journal is not
    // emptied between checks: a read that got through earlier could be counted against the
    // refusals.
    for (int f : {0, 6, 10, 16, 20, 26}) {
        const Value v = read(label("RES1.P1"), f, table("VELKA_MODEL"), 1);
        EXPECT_EQ(v.r, 0) << f;
        EXPECT_EQ(v.bytes, pair("M1", "C1")) << f;
    }
}

TEST_F(QueryResults, ThePanelsFailuresStandUnlessTheHostWithdrawsThem) {
    int count = -1, ier = -1;
    // An unknown result, then an injected failure.
    EXPECT_EQ(gdenip(label("NOSUCH").data(), &count, &ier, 19), 1);
    EXPECT_EQ(ier, panel::kNoResult);
    const int three = 3;
    std::string part(19, ' ');
    // RES1 has two parts, so the third is missing. Likewise row 3 is asked below of a table with
    // two rows; each gap has its own code.
    EXPECT_EQ(gdeoip(label("RES1").data(), &three, part.data(), &ier, 19, 19), 1);
    EXPECT_EQ(ier, panel::kNoPart);
    EXPECT_EQ(read(label("RES1.P1"), 4, table("VELKA_MODEL"), 3).ier, panel::kNoRow);
    journal::fail("DQQNVA", 9301);
    int capacity = 0;
    // With a capacity of 0 there is nothing to write, so null goes in for both output lists.
    EXPECT_EQ(gdenva(label("RES1.P1").data(), &capacity, &count, nullptr, nullptr, &ier, 19, 18), 1);
    EXPECT_EQ(ier, 9301);
    // With withdrawal on, the injected 9302 is turned into a success: both the return value and
    // ier are 0.
    host::set_withdraw_errors(true);
    journal::fail("DQQNIP", 9302);
    EXPECT_EQ(gdenip(label("RES1").data(), &count, &ier, 19), 0);
    EXPECT_EQ(ier, 0);
}

// The pools stay initialised, empty, after a database session ends: only a process that never
// started one has none.
TEST_F(QueryResults, WithoutPoolsTheCountOfPartsFails) {
    // The test runs only when the filter names it. Under the default filter "*" the name is not
    // found and the test is skipped, because another test may already have started a session in
    // the same process.
    if (GTEST_FLAG_GET(filter).find("WithoutPoolsTheCountOfPartsFails") == std::string::npos)
        GTEST_SKIP() << "run alone (ctest does): it needs a process no database session was started in";
    static const host::Bound<int(const int*, int*)> gdpart{"PDHOSTIF", "GDPART"};
    int ier = -1;
    const int seven = 7;
    EXPECT_EQ(gdpart(&seven, &ier), 1);
    EXPECT_EQ(ier, 1);
}

TEST_F(QueryResults, InputsAreTracedFromLevelOneAndOutputsFromLevelThree) {
    std::vector<std::string> lines;
    // Each traced line is copied, as the view passed in need not outlive the call to the sink.
    host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    int count = -1, ier = -1;
    for (int level : {1, 3}) {
        lines.clear();
        host::dmtrace::set_call_level(level);
        ASSERT_EQ(gdenip(label("RES1").data(), &count, &ier, 19), 0);
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        EXPECT_NE(all.find("%GDENIP  'RES1 "), std::string::npos) << all;
        // The 2 is the count of parts, an output: it must be missing at level 1 and present at
        // level 3.
        EXPECT_EQ(all.find("%GDENIP  2") != std::string::npos, level == 3) << all;
    }
    lines.clear();
    EXPECT_EQ(gdenip(label("").data(), &count, &ier, 19), 1);
    // The level is still 3 from the loop. The check for an empty list comes first because back()
    // on one is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("%GDENIP  ERROR 16552"), std::string::npos) << lines.back();
}

}  // namespace
