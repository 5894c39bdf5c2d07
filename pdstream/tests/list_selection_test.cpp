// Selections run into the list ":GSCMD": the identifiers of the objects found, the area and the
// labels given back on every end; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/strings/trim.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/written_stream.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmbsel)> bsel{"PDSTREAM", "DMBSEL"};
const host::Bound<decltype(dmbde1)> bde1{"PDSTREAM", "DMBDE1"};
using pdsql::dmgcvu;
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                   "DMPARW"};
using pdstest::dblabr;

class ListSelection : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) VALUES "
             "('&ENV', 'PART_LIST', 'OBJTYPE1', 'COMPPART', 'PART_LIST', NULL, 1);\n"
             "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
             "VALUES ('OBJTYPE1', 'OBJTYPE1', 'COMPPART', '&ENV', 'PART_LIST', 'CO_COMPONENT', NULL, 1);\n");
        if (IsSkipped() || HasFatalFailure()) return;
        for (auto [coid, number] : {std::pair{"OBJECT01", "WHEEL-7"}, {"OBJECT02", "it''s 100%"}, {"OBJECT03", "AXLE"}})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES ('" +
                           std::string(coid) + "', 'PART0001', '" + number + "')"),
                      0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        int ier = 0;
        ASSERT_NE(dmgcvu(env8_.data(), pad("PART_LIST", 18).data(), "S", &ier, 8, 18, 1), 1) << ier;
        const std::string current = env_ + ".PART_LIST";
        const int replace = 0;
        ASSERT_EQ(dmccev(&replace, current.data(), &ier, current.size()), 0) << ier;
    }
    struct Sel {
        int result = -1, ier = -1, count = -1;
        std::vector<std::string> ids;
    };
    Sel select(const std::string& where, int maximum) {
        char text[300];
        const std::string s = "SELECT * FROM &$VIEWS_PART_LIST" + where + " ;;";
        std::memset(text, ' ', sizeof text);
        std::memcpy(text, s.data(), s.size());
        int status = 0;
        dbc2vf(text, text, &status, sizeof text, sizeof text);
        std::vector<char> ids(8 * std::size_t(std::max(maximum, 1)), '?');
        Sel r;
        r.result = bsel(text, &maximum, &r.count, ids.data(), &r.ier, sizeof text);
        for (int i = 0; i < r.count && i < maximum; ++i) r.ids.emplace_back(ids.data() + 8 * i, 8);
        return r;
    }
    // Neither label is left and no host table is held beyond the count before the call.
    void given_back(std::size_t tables) {
        for (const char* label : {":GSCMD", ":INTERNA"}) {
            host::A32 at = 0;
            int len = 0;
            qdb::Dbca ca{};
            dblabr(pad(label, 18).data(), &at, &len, &ca, 18);
            EXPECT_NE(ca.dbcod, 0) << label;
        }
        EXPECT_EQ(host::host_storage_counts().tables, tables);
    }
};

TEST_P(ListSelection, GivesTheIdentifiersOfTheObjectsFound) {
    struct Case {
        const char* where;
        int maximum, result;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"", 7, 0, {"OBJECT01", "OBJECT02", "OBJECT03"}},
        // Quotes and wildcards in a condition stay its value.
        {" WHERE S_PART_NUMBER = 'it''s 100%'", 7, 0, {"OBJECT02"}},
        {" WHERE S_PART_NUMBER LIKE 'it''s%'", 1, 0, {"OBJECT02"}},
        {" WHERE S_PART_NUMBER = 'nothing'", 7, 0, {}},
        // The count bounds the selection.
        {"", 2, 0, {"OBJECT01", "OBJECT02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + std::to_string(c.maximum));
        const std::size_t tables = host::host_storage_counts().tables;
        const Sel r = select(c.where, c.maximum);
        EXPECT_EQ(r.result, c.result) << r.ier;
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.ids, c.ids);
        given_back(tables);
    }
    // Nothing stored changed.
    ASSERT_EQ(rows("PART_LIST", {"S_PART_NUMBER"}, 20).size(), 3u);
}

TEST_P(ListSelection, AListCutAtTheAreasSizeGivesWhatItHolds) {
    // The front end reports the list area full after it wrote what fits.
    pdtest::tap("dbxexe").outcome = pdtest::leaves(10, 825);
    const std::size_t tables = host::host_storage_counts().tables;
    std::string exit_line;
    host::dmtrace::set_level(1);
    auto old = host::dmtrace::set_sink([&](std::string_view l) {
        if (l.starts_with("DMT <- ")) exit_line = l;
    });
    const Sel r = select("", 7);
    host::dmtrace::set_sink(old);
    host::dmtrace::set_level(0);
    pdtest::clear_taps();
    // A cut list is no failure: the trace closes as a success.
    EXPECT_TRUE(exit_line.ends_with(" OK")) << exit_line;
    EXPECT_EQ(r.result, 2) << r.ier;
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.ids, (std::vector<std::string>{"OBJECT01", "OBJECT02", "OBJECT03"}));
    given_back(tables);
}

TEST_P(ListSelection, FailuresGiveTheAreaAndTheLabelsBack) {
    for (const char* routine : {"dblabw", "dbxdec", "dbxfet", "dbxexe", "dbxclo"}) {
        SCOPED_TRACE(routine);
        const std::size_t tables = host::host_storage_counts().tables;
        pdtest::clear_taps();
        pdtest::tap(routine).skip = std::string(routine) != "dbxclo";
        pdtest::tap(routine).outcome = pdtest::leaves(915, 915);
        const Sel r = select("", 7);
        pdtest::clear_taps();
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 915);
        EXPECT_EQ(r.count, 0);
        given_back(tables);
    }
    const std::size_t tables = host::host_storage_counts().tables;
    host::journal::fail("ALTES", 9);
    Sel r = select("", 7);
    host::journal::reset();
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 21105);
    given_back(tables);
    // A command whose length is damaged is refused before anything is taken.
    char damaged[40];
    std::memset(damaged, ' ', sizeof damaged);
    damaged[0] = char(0xFF), damaged[1] = char(0xF0);
    int maximum = 7, count = -1, ier = -1;
    char ids[8 * 7];
    EXPECT_EQ(bsel(damaged, &maximum, &count, ids, &ier, sizeof damaged), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(count, 0);
    given_back(tables);
    // A selection afterwards is not hindered.
    r = select("", 7);
    EXPECT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.ids.size(), 3u);
}

TEST_P(ListSelection, TheDeletionJudgesTheCodeOfItsExecutionAsTheErrorAreaGivesIt) {
    struct Case {
        int detail, entry_ier, result, ier;
    };
    // The front end's own code stands in the detail, the summary only says that the step failed.
    for (const Case& c : {Case{90, 0, 0, 0}, Case{715, 0, 1, 21135}, Case{825, 0, 1, 21135}, Case{600, 110, 0, 0},
                          Case{600, 0, 1, 600}, Case{915, 0, 1, 915}}) {
        SCOPED_TRACE(c.detail);
        pdtest::clear_taps();
        pdtest::tap("dbxexe").skip = true;
        pdtest::tap("dbxexe").outcome = pdtest::leaves(10, c.detail);
        int ier = c.entry_ier;
        const int r = bde1(&ier);
        pdtest::clear_taps();
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(ier, c.ier);
    }
    ASSERT_EQ(rows("PART_LIST", {"S_PART_NUMBER"}, 20).size(), 3u);
}

TEST_P(ListSelection, ASortResultSetRunsTheSortOverTheList) {
    const int pool = 2;
    int ier = 0;
    // An apostrophe in the value stays inside its literal.
    const std::string value = "S_PART_NUMBER DESC'";
    std::string v = "  " + value;
    v[0] = char(value.size() >> 8), v[1] = char(value.size());
    ASSERT_EQ(dmparw(&pool, "0 $SORT_RESULT", v.data(), &ier, 14, v.size()), 0) << ier;
    // The commands as each declaration finds them.
    std::vector<std::string> commands;
    pdtest::tap("dbxdec").outcome = [&](std::string_view, qdb::Dbca*, qdb::Dbca*) {
        host::A32 at = 0;
        int len = 0;
        qdb::Dbca ca{};
        dblabr(pad(":INTERNA", 18).data(), &at, &len, &ca, 18);
        commands.emplace_back(static_cast<const char*>(host::ptr(at)), std::size_t(len));
    };
    const std::size_t tables = host::host_storage_counts().tables;
    const Sel r = select("", 7);
    pdtest::clear_taps();
    ASSERT_EQ(commands.size(), 2u);
    // The selection behind its prefix, the count between apostrophes in a field of 20.
    const std::string prefix = "ASSIGN ':GSCMD' TO $GENERATE_LIST_STREAM; SET GENERATE_LIST(COI);SET "
                               "EXTRACT_COMPONENTS(NO);ASSIGN '7'                  TO $NB_RESULT  ;";
    ASSERT_GT(commands[0].size(), 290u);
    EXPECT_EQ(commands[0].substr(0, 290), pad(prefix, 290));
    EXPECT_EQ(commands[0].substr(290, 31), "SELECT * FROM &$VIEWS_PART_LIST");
    const std::string sort = "ASSIGN ':GSCMD' TO CURINSTREAM; ASSIGN '" + env_ +
                             ".PART_LIST' TO OBJECT_NAME; ASSIGN 'S_PART_NUMBER DESC''' TO ORDER_BY_CLAUSE; RUN "
                             "DATASTREAM_SORT ;;";
    // Only the first 150 characters are the command.
    EXPECT_EQ(commands[1], pad(sort, 300).substr(0, 150));
    // The front end has no sort function it can run: the selection fails, naming it, and gives no
    // unsorted list for a sorted one.
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 21136);
    EXPECT_EQ(host::error_message(host::pending_error()),
              "The list is not sorted: the front end has no function DATASTREAM_SORT that it can run");
    EXPECT_EQ(r.count, 0);
    guerjo();
    given_back(tables);
    // Without the current environment the sort cannot be made.
    host::journal::fail("DMCQEV", 9);
    const Sel failed = select("", 7);
    host::journal::reset();
    EXPECT_EQ(failed.result, 1);
    EXPECT_EQ(failed.ier, 16410);
    EXPECT_EQ(failed.count, 0);
    given_back(tables);
}

INSTANTIATE_TEST_SUITE_P(Backends, ListSelection, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
