// The attribute writer on a real database (SQLite, and PostgreSQL beside the private server of
// scripts/pg): the statements it queues, word for word, with the catalogue columns stamped, and
// the rows they leave once the queue runs; texts that would change a statement refused with
// nothing queued.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/write_context_support.h"
#include "pdsqlcor/bindings.h"

namespace {

using pdqtest::pad;

using pdsql::dmgcvu;
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                    "DMPARW"};

using pdqrytest::attribute_writer, pdqrytest::ensor_word, pdqrytest::open_context;
using pdqtest::hex;

class AttributeWrites : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.PARTS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NUMBER VARCHAR(20), "
             "U_NOTE VARCHAR(60), C_CREATE TIMESTAMP, C_CREATE_USER VARCHAR(18), C_LASTMOD TIMESTAMP, "
             "C_LASTMOD_USER VARCHAR(18), C_VERSION INTEGER, C_RESPONSIBLE VARCHAR(18), C_MATURITY VARCHAR(16));\n"
             "CREATE UNIQUE INDEX &ENV.PARTS_X ON &ENV.PARTS ($COID, $COMPID);\n"
             "CREATE TABLE &ENV.SHEETS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, U_TITLE VARCHAR(60), "
             "C_LASTMOD TIMESTAMP, C_LASTMOD_USER VARCHAR(18), C_VERSION INTEGER, C_MATURITY VARCHAR(16));\n");
        if (HasFatalFailure() || IsSkipped()) return;
        for (const char* t : {"PARTS", "SHEETS"})
            for (const char* m : {"S", "I", "U"}) ASSERT_EQ(dmgcvu(env8_.data(), pad(t, 18).data(), m, &ier, 8, 18, 1), 0);
    }
    void TearDown() override {
        int e = 0;
        envfre("DATMGT03", &e, 8);
        HostSession::TearDown();
    }
    void maturities(const std::string& table, const std::string& value) {
        const std::string name = "0 $AUTHORIZEDVALUES_" + table + ".C_MATURITY", v = "0 " + value;
        const int kind = 2;
        ASSERT_EQ(dmparw(&kind, name.data(), v.data(), &ier, name.size(), v.size()), 0) << ier;
    }

    struct Attributes {
        std::string names, values;
        int n1 = 0, n2 = 0;
    };
    static Attributes attributes(std::initializer_list<std::pair<std::string, std::string>> first,
                                 std::initializer_list<std::pair<std::string, std::string>> second) {
        Attributes a;
        for (const auto& [n, v] : first) a.names += pad(n, 18), a.values += pad(v, 512), ++a.n1;
        for (const auto& [n, v] : second) a.names += pad(n, 18), a.values += pad(v, 512), ++a.n2;
        if (a.names.empty()) a.names = pad("", 18), a.values = pad("", 512);
        return a;
    }
    int write(const std::string& mode, const Attributes& a, std::vector<int> modes, std::vector<int> flags2,
              const std::string& table2 = "SHEETS", int n2 = -100) {
        const int second = n2 == -100 ? a.n2 : n2;
        ier = -1;
        return attribute_writer()(pad(mode, 8).data(), &a.n1, &second, a.names.data(), a.values.data(),
                                  env8_.data(), pad("PARTS", 18).data(), pad(table2, 18).data(), modes.data(),
                                  flags2.data(), coid.data(), compid.data(), &ier, 8, 18, 512, 8, 18, 18, 8, 8);
    }
    // Runs the queued statements as they stand, in order.
    void run(const pdqrytest::OpenContext& c) {
        for (const std::string& s : c.queue) ASSERT_EQ(exec(s), 0) << s;
    }

    std::string coid = "OBJ00001", compid = "SHEET001";
    int ier = -1;
};

const std::string T1 = "PARTS             ", T2 = "SHEETS            ";

TEST_P(AttributeWrites, InsertsStampedAndRunInOrder) {
    maturities("PARTS", "DRAFT , RELEASED");
    maturities("SHEETS", "Q'A,X");
    const Attributes a = attributes({{"S_NUMBER", "'P-1'"}, {"U_NOTE", "'it''s'"}}, {{"U_TITLE", "'Sheet'"}});
    ASSERT_EQ(write("WRTTABLE", a, {1, 1}, {0, 0, 1, 1, 1, 0, 1}), 0) << ier;
    const pdqrytest::OpenContext c = open_context();
    ASSERT_TRUE(c.open);
    EXPECT_EQ(c.cell(0) + c.cell(1), "DATMGT03WRTTABLE");
    EXPECT_EQ(c.cell(4), coid);
    EXPECT_EQ(c.cell(8), env8_);
    EXPECT_EQ(ensor_word(c.first + 36), 1);
    const std::string id = hex(coid);
    ASSERT_EQ(c.queue.size(), 2u);
    EXPECT_EQ(c.queue[0], "INSERT INTO &$VIEWI_" + T1 +
                              " (C_RESPONSIBLE,C_CREATE,C_CREATE_USER,C_LASTMOD,C_LASTMOD_USER,C_VERSION,$COID,"
                              "C_MATURITY,S_NUMBER,U_NOTE,$COMPID)  VALUES (USER,CURRENT TIMESTAMP,USER,CURRENT "
                              "TIMESTAMP,USER,1," +
                              id + ",'DRAFT','P-1','it''s',X'3030303030303030')");
    // The maturity read from the pool cannot end its literal.
    EXPECT_EQ(c.queue[1], "INSERT INTO &$VIEWI_" + T2 +
                              " (U_TITLE,C_LASTMOD,C_LASTMOD_USER,C_VERSION,C_MATURITY,$COID,$COMPID) VALUES "
                              "('Sheet',CURRENT TIMESTAMP,USER,1,'Q''A'," +
                              id + "," + hex(compid) + ")");
    run(c);
    const auto parts = rows("PARTS", {"S_NUMBER", "U_NOTE", "C_VERSION", "C_MATURITY", "C_CREATE_USER"}, 20, coid);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0][0], "00000000");
    EXPECT_EQ(parts[0][1], "P-1");
    EXPECT_EQ(parts[0][2], "it's");
    EXPECT_EQ(parts[0][3], "1");
    EXPECT_EQ(parts[0][4], "DRAFT");
    EXPECT_NE(parts[0][5], "<null>");
    const auto sheets = rows("SHEETS", {"U_TITLE", "C_MATURITY"}, 20, coid);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0], (std::vector<std::string>{compid, "Sheet", "Q'A"}));
}

TEST_P(AttributeWrites, UpdatesAndWhatEachCallQueues) {
    const Attributes given = attributes({{"U_NOTE", "'n'"}, {"C_RESPONSIBLE", "'ME'"}}, {{"C_LASTMOD_USER", "'X'"}});
    const std::string id = hex(coid);
    struct Case {
        const char* label;
        std::string mode;
        std::vector<int> modes, flags2;
        std::vector<std::string> queued;
    };
    const std::vector<Case> cases = {
        {"part alone", "WRTPART ", {1, 1}, {0, 0, 0, 0, 0, 0, 0}, {"INSERT"}},
        {"second table update, no stamps", "WRTTABLE", {2, 0}, {0, 0, 0, 0, 0, 0, 0}, {"UPDATE &$VIEWU_" + T2 + " SET C_LASTMOD_USER='X' WHERE $COID=" + id + " AND $COMPID=" + hex(compid)}},
        {"second update stamps", "WRTTABLE", {2, 0}, {1, 1, 1, 1, 1, 1, 1},
         {"UPDATE &$VIEWU_" + T2 + " SET C_LASTMOD_USER=USER, C_VERSION=C_VERSION+1, C_LASTMOD_USER='X' WHERE $COID=" +
          id + " AND $COMPID=" + hex(compid)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(write(c.mode, given, c.modes, c.flags2), 0) << ier;
        const pdqrytest::OpenContext got = open_context();
        ASSERT_EQ(got.queue.size(), c.queued.size());
        for (std::size_t i = 0; i < c.queued.size(); ++i) {
            if (c.queued[i] == "INSERT") {
                // A given responsible replaces the automatic one.
                EXPECT_EQ(got.queue[i].find("C_RESPONSIBLE,C_CREATE"), std::string::npos) << got.queue[i];
                EXPECT_NE(got.queue[i].find("'n','ME',X'3030303030303030')"), std::string::npos) << got.queue[i];
            } else {
                EXPECT_EQ(got.queue[i], c.queued[i]);
            }
        }
    }
    // With n2 = 0 the first table is updated: only the given columns and the stamps its view
    // carries, a given C_LASTMOD leaving C_LASTMOD_USER automatic; the second table has nothing
    // to set and gets no statement.
    const Attributes first = attributes({{"U_NOTE", "'m'"}, {"C_LASTMOD", "CURRENT TIMESTAMP"}}, {});
    compid = std::string(8, ' ');
    ASSERT_EQ(write("WRTTABLE", first, {0, 0}, {0, 0, 0, 0, 0, 0, 0}), 0) << ier;
    EXPECT_EQ(compid, "00000000");
    const pdqrytest::OpenContext got = open_context();
    ASSERT_EQ(got.queue.size(), 1u);
    EXPECT_EQ(got.queue[0], "UPDATE &$VIEWU_" + T1 +
                                " SET C_VERSION=C_VERSION+1,U_NOTE='m',C_LASTMOD=CURRENT TIMESTAMP,"
                                "C_LASTMOD_USER=USER WHERE $COID=" +
                                id + "AND $COMPID=X'3030303030303030'");
}

TEST_P(AttributeWrites, NewIdentifiers) {
    const Attributes three = attributes({{"S_NUMBER", "'P'"}}, {{"U_TITLE", "'a'"}, {"U_TITLE", "'b'"}, {"U_TITLE", "'c'"}});
    coid = compid = std::string(8, ' ');
    ASSERT_EQ(write("WRTTABLE", three, {1, 1}, {0, 0, 0, 0, 0, 0, 0}), 0) << ier;
    EXPECT_NE(coid, std::string(8, ' '));
    EXPECT_NE(compid, std::string(8, ' '));
    EXPECT_NE(compid, coid);
    EXPECT_EQ(open_context().cell(4), coid);
    // A negative count leaves a blank COMPID blank.
    compid = std::string(8, ' ');
    ASSERT_EQ(write("WRTPART ", three, {1, 1}, {0, 0, 0, 0, 0, 0, 0}, "SHEETS", -1), 0) << ier;
    EXPECT_EQ(compid, std::string(8, ' '));
}

TEST_P(AttributeWrites, RefusedTextsQueueNothing) {
    // A context left over from an earlier write is dropped, not left to run.
    ASSERT_EQ(write("WRTTABLE", attributes({{"S_NUMBER", "'P'"}}, {{"U_TITLE", "'a'"}}), {1, 1},
                    {0, 0, 0, 0, 0, 0, 0}),
              0);
    struct Case {
        const char* label;
        Attributes a;
        std::string table2;
    };
    for (const Case& c : {Case{"value", attributes({{"S_NUMBER", "'P'); DROP TABLE X; --"}}, {}), "SHEETS"},
                          Case{"name", attributes({{"S_NUMBER=1,U_NOTE", "'P'"}}, {}), "SHEETS"},
                          Case{"second value", attributes({}, {{"U_TITLE", "1 OR 1=1"}}), "SHEETS"},
                          Case{"table", attributes({}, {{"U_TITLE", "'a'"}}), "SHEETS X"}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(write("WRTTABLE", c.a, {1, 1}, {0, 0, 0, 0, 0, 0, 0}, c.table2), 1);
        EXPECT_EQ(ier, 16410);
        EXPECT_TRUE(open_context().queue.empty());
        guerjo();
    }
    // A statement that would not fit the buffer is not queued cut.
    Attributes wide;
    for (int i = 0; i < 12; ++i) {
        wide.names += pad("U_TITLE", 18);
        wide.values += pad("'" + std::string(400, 'w') + "'", 512);
        ++wide.n2;
    }
    EXPECT_EQ(write("WRTTABLE", wide, {2, 1}, {0, 0, 0, 0, 0, 0, 0}), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_TRUE(open_context().queue.empty());
}

// A maturity default fills a column of 16 characters: a longer one is refused, not cut.
TEST_P(AttributeWrites, AMaturityDefaultLongerThanItsColumnIsRefused) {
    const std::string sixteen = "ABCDEFGHIJKLMNOP";
    maturities("PARTS", sixteen + "Q, X");
    const Attributes a = attributes({{"S_NUMBER", "'P-1'"}}, {});
    EXPECT_EQ(write("WRTTABLE", a, {1, 0}, {0, 0, 0, 0, 0, 0, 0}), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_TRUE(open_context().queue.empty());
    guerjo();
    maturities("PARTS", sixteen + ", X");
    ASSERT_EQ(write("WRTTABLE", a, {1, 0}, {0, 0, 0, 0, 0, 0, 0}), 0) << ier;
    const pdqrytest::OpenContext c = open_context();
    ASSERT_EQ(c.queue.size(), 1u);
    EXPECT_NE(c.queue[0].find(",'" + sixteen + "',"), std::string::npos) << c.queue[0];
    run(c);
    const auto parts = rows("PARTS", {"C_MATURITY"}, 20, coid);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0][1], sixteen);
}

TEST_P(AttributeWrites, HostFailures) {
    const Attributes a = attributes({{"S_NUMBER", "'P'"}}, {{"U_TITLE", "'a'"}});
    // The queue measures and copies each statement last: the last two calls of each routine are
    // those of the two statements.
    namespace journal = host::journal;
    journal::record(true);
    ASSERT_EQ(write("WRTTABLE", a, {1, 1}, {0, 0, 0, 0, 0, 0, 0}), 0) << ier;
    const int measures = journal::count("CRKSUP"), copies = journal::count("CRKCOP");
    journal::reset();
    struct Case {
        const char* routine;
        int nth, ier;
        std::size_t queued;  // the first table's statement stays when the second fails
    };
    for (const Case& c : {Case{"ENVGET", 1, 16263, 0}, Case{"CRKSUP", measures - 1, 16412, 0},
                          Case{"CRKSUP", measures, 16412, 1}, Case{"CRKCOP", copies, 16412, 1}}) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.nth));
        journal::fail(c.routine, 9, c.nth);
        EXPECT_EQ(write("WRTTABLE", a, {1, 1}, {0, 0, 0, 0, 0, 0, 0}), 1);
        journal::reset();
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(open_context().queue.size(), c.queued);
        guerjo();
    }
}

TEST_P(AttributeWrites, TracePrintsEachStatement) {
    const Attributes a = attributes({{"S_NUMBER", "'" + std::string(500, 'n') + "'"}}, {{"U_TITLE", "'a'"}});
    host::dmtrace::set_level(1);
    testing::internal::CaptureStdout();
    const int r = write("WRTTABLE", a, {1, 1}, {0, 0, 0, 0, 0, 0, 0});
    const std::string out = testing::internal::GetCapturedStdout();
    host::dmtrace::set_level(0);
    ASSERT_EQ(r, 0) << ier << out;
    std::vector<std::string> lines;
    for (std::size_t at = 0, nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1)
        if (out.compare(at, 8, std::string(8, ' ')) == 0) lines.push_back(out.substr(at + 8, nl - at - 8));
    // 480 characters of the long insert in ten lines of up to 53; the short one in its lines.
    const std::vector<std::string> queue = open_context().queue;
    ASSERT_EQ(queue.size(), 2u);
    ASSERT_GE(lines.size(), 10u);
    std::string first;
    for (std::size_t i = 0; i < 10; ++i) first += lines[i];
    EXPECT_EQ(first.substr(0, 480), queue[0].substr(0, 480));
    EXPECT_EQ(lines[9].size(), 53u);
    EXPECT_EQ(lines[9].substr(0, 3), queue[0].substr(477, 3));
}

INSTANTIATE_TEST_SUITE_P(Backends, AttributeWrites,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
