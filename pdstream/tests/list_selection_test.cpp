// Selections run into the list ":GSCMD": the identifiers of the objects found, the area and the
// labels given back on every end; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dbdriver/driver.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/strings/trim.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/tests/front_end_state.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/written_stream.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmbsel)> bsel{"PDSTREAM", "DMBSEL"};
const host::Bound<decltype(dmbde1)> bde1{"PDSTREAM", "DMBDE1"};
const host::Bound<decltype(dmbse1)> list_bse1{"PDSTREAM", "DMBSE1"};
using pdsql::dmgcvu;
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                   "DMPARW"};
using pdstest::dblabr;
using ListStreamCall = int(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t);
const host::Bound<int(const char*, const void*, const int*, qdb::Dbca*, std::size_t)> list_dblabw{"QDBFRONT",
                                                                                                  "DBLABW"};
const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> list_dblabd{"QDBFRONT", "DBLABD"};
const host::Bound<ListStreamCall> list_dbxdec{"QDBFRONT", "DBXDEC"};

class ListSelection : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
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
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        free_labels();
        pdqtest::HostSession::TearDown();
    }
    // Takes every free slot of the front end's labels, until free_labels.
    void fill_labels() {
        full_.emplace();
        ASSERT_TRUE(full_->full()) << "the label table has no end";
    }
    void free_labels() { full_.reset(); }
    std::optional<pdtest::front::FullLabelTable> full_;
    struct Sel {
        int result = -1, ier = -1, count = -1;
        std::vector<std::string> ids;
    };
    // lead: the commands before the selection.
    Sel select(const std::string& where, int maximum, const std::string& lead = "") {
        char text[300];
        const std::string s = lead + "SELECT * FROM &$VIEWS_PART_LIST" + where + " ;;";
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
    // Without a count the front end writes every object found until the list area is full.
    struct Case {
        int maximum;
        std::vector<std::string> ids;
    };
    for (const Case& c : {Case{2, {"OBJECT01", "OBJECT02"}}, Case{1, {"OBJECT01"}}}) {
        SCOPED_TRACE(c.maximum);
        const std::size_t tables = host::host_storage_counts().tables;
        std::string exit_line;
        host::dmtrace::set_level(1);
        auto old = host::dmtrace::set_sink([&](std::string_view l) {
            if (l.starts_with("DMT <- ")) exit_line = l;
        });
        const Sel r = select("", c.maximum, "ASSIGN '0' TO $NB_RESULT ; ");
        host::dmtrace::set_sink(old);
        host::dmtrace::set_level(0);
        // A cut list is no failure: the trace closes as a success.
        EXPECT_TRUE(exit_line.ends_with(" OK")) << exit_line;
        EXPECT_EQ(r.result, 2) << r.ier;
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.ids, c.ids);
        given_back(tables);
    }
}

TEST_P(ListSelection, FailuresGiveTheAreaAndTheLabelsBack) {
    // Each call of the front end failing in turn, for real: 855 no free label, 981 the stream
    // declared already, 982 the stream no longer declared, 410 the database refused.
    const std::string internal = pad(":INTERNA", 19);
    struct Case {
        const char* routine;
        int ier;
    };
    for (const Case& c : {Case{"dblabw", 855}, Case{"dbxdec", 981}, Case{"dbxfet", 982}, Case{"dbxexe", 410},
                          Case{"dbxclo", 982}}) {
        SCOPED_TRACE(c.routine);
        const std::string routine = c.routine;
        const std::size_t tables = host::host_storage_counts().tables;
        pdtest::clear_taps();
        if (routine == "dblabw") fill_labels();
        if (routine == "dbxdec") {
            // The front end reads a command stream in host storage.
            const std::string command = "COMMIT WORK ;;";
            const host::A32 text = host::arena_alloc(command.size());
            std::memcpy(host::ptr(text), command.data(), command.size());
            const int len = int(command.size());
            qdb::Dbca ca{}, g{}, l{};
            list_dblabw(internal.data(), host::ptr(text), &len, &ca, 18);
            list_dbxdec(internal.data(), &g, &l, 19);
            list_dblabd(internal.data(), &ca, 18);
            host::arena_free(text);
            ASSERT_EQ(g.dbcod, 0) << l.dbcod;
        }
        if (routine == "dbxfet" || routine == "dbxclo")
            pdtest::tap(routine).before = [&](std::string_view name) { pdtest::front::close_stream(name); };
        if (routine == "dbxexe") {
            qdb::drv::Refusal f;
            f.match = "PART_LIST";
            f.step = qdb::drv::Step::Run;
            qdb::drv::refuse_statements(f);
        }
        const Sel r = select("", 7);
        pdtest::clear_taps();
        free_labels();
        EXPECT_EQ(qdb::drv::refuse_none(), routine == "dbxexe" ? 1 : 0);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, c.ier);
        EXPECT_EQ(r.count, 0);
        given_back(tables);
        // The stream of the test's own declaration.
        if (routine == "dbxdec") pdtest::front::close_stream(internal);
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
    const std::string list = pad(":CFSTR", 18);
    char blank[400];
    std::memset(blank, ' ', sizeof blank);
    enum Force { kSelected, kSelectedWithComponents, kBlank, kNone };
    struct Case {
        const char* what;
        Force force;
        int entry_ier, detail, result, ier;
    };
    // The front end's own code stands in the detail, the summary only says that the step failed:
    // 90 (nothing selected by the deletion: the structure names no table of all components) is no
    // failure; 825 (the objects found do not fit in the 250 bytes of the list it writes) is 21135;
    // 625 (an area holding no list) and 840 (no force list) are the front end's.
    for (const Case& c : {Case{"listed objects", kSelected, 0, 90, 0, 0},
                          Case{"listed objects, 110", kSelected, 110, 90, 0, 0},
                          Case{"listed objects with components", kSelectedWithComponents, 0, 825, 1, 21135},
                          Case{"blank list", kBlank, 0, 625, 1, 625}, Case{"no force list", kNone, 0, 840, 1, 840}}) {
        SCOPED_TRACE(c.what);
        qdb::Dbca ca{};
        list_dblabd(list.data(), &ca, 18);
        int handle = 0, ier = 0;
        if (c.force == kSelectedWithComponents) {
            ASSERT_EQ(exec("INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, "
                           "$SEQNO) VALUES ('OBJTYPE1', 'OBJTYPE1', 'ALLCOMP1', '" +
                           env_ + "', 'PART_LIST', 'VCO_ALL_COMPONENTS', '" + env_ + ".PART_LIST', 2)"),
                      0);
            ASSERT_EQ(exec("COMMIT WORK"), 0);
        }
        if (c.force != kBlank && c.force != kNone) {
            char text[100];
            const std::string s = "SELECT * FROM &$VIEWS_PART_LIST ;;";
            std::memset(text, ' ', sizeof text);
            std::memcpy(text, s.data(), s.size());
            int status = 0;
            dbc2vf(text, text, &status, sizeof text, sizeof text);
            const int maximum = 3;
            ASSERT_EQ(list_bse1(text, &maximum, &handle, &ier, sizeof text), 0) << ier;
        } else if (c.force == kBlank) {
            const int len = int(sizeof blank);
            list_dblabw(list.data(), blank, &len, &ca, 18);
            ASSERT_EQ(ca.dbcod, 0);
        }
        // The code the front end's execution gave (read, not changed).
        int detail = -1;
        pdtest::tap("dbxexe").outcome = [&](std::string_view, const qdb::Dbca*, const qdb::Dbca* l) { detail = l->dbcod; };
        ier = c.entry_ier;
        const int r = bde1(&ier);
        pdtest::clear_taps();
        EXPECT_EQ(detail, c.detail);
        list_dblabd(list.data(), &ca, 18);
        int err = 0;
        if (handle != 0) detes(&handle, &err);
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
    pdtest::tap("dbxdec").outcome = [&](std::string_view, const qdb::Dbca*, const qdb::Dbca*) {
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
