// The data row a long field is written under: inserted, found by its values, or taken as it is,
// on a real database (SQLite, and PostgreSQL beside the private server of scripts/pg).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/error_params.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmwlof)> wlof{"PDQRYOBJ", "DMWLOF"};
const host::Bound<decltype(dmcompi)> compi{"PDQRYOBJ", "DMCOMPI"};
const host::Bound<decltype(dmlien)> lien{"PDQRYOBJ", "DMLIEN"};

struct WriteLongFieldRows {
    int result = -1, ier = -1, mode = 0;
    std::string coid = std::string(8, '?'), compid = std::string(8, '?'), lfid = std::string(8, '?');
};

class LongFieldRows : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        open("CREATE TABLE &ENV.OBJTAB ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME VARCHAR(40), "
             "K INTEGER);\n");
    }
    void TearDown() override {
        qdb::drv::refuse_none();
        pdqtest::HostSession::TearDown();
    }

    // The row (coid, compid) with S_NAME and K given as values.
    WriteLongFieldRows write(int mode, const std::string& coid, const std::string& compid,
                             std::vector<std::string> cols = {}, std::vector<std::string> vals = {},
                             const std::string& first = "$COID") {
        std::string names = pad(first, 18) + pad("$COMPID", 18), values = pad(coid, 512) + pad(compid, 512);
        for (std::size_t i = 0; i < cols.size(); ++i) names += pad(cols[i], 18), values += pad(vals[i], 512);
        const int n = int(2 + cols.size());
        WriteLongFieldRows w;
        w.mode = mode;
        w.result = wlof(env8_.data(), pad("OBJTAB", 18).data(), &n, names.data(), values.data(), &w.mode,
                        w.coid.data(), w.compid.data(), w.lfid.data(), &w.ier, 8, 18, names.size(), values.size(), 8,
                        8, 8);
        return w;
    }
    std::vector<std::vector<std::string>> objects() { return rows("OBJTAB", {"$COID", "S_NAME"}, 40); }
    // The session has no $REPOSITORY: a write that gets as far as asking for the long field's
    // access method ends there, true with the code 0, its rows made as its mode says.
    static bool asked_the_repository(const WriteLongFieldRows& w) { return w.result == 1 && w.ier == 0; }
};

TEST_P(LongFieldRows, ModesInsertFindOrTakeTheRow) {
    // Inserted, with a quote in its value.
    WriteLongFieldRows w = write(-1, "OBJECT01", "DATAROW1", {"S_NAME", "K"}, {"'O''NEIL'", "7"});
    ASSERT_TRUE(asked_the_repository(w)) << w.result << " " << w.ier;
    EXPECT_EQ(w.mode, -1);
    EXPECT_EQ(w.coid, "OBJECT01");
    EXPECT_EQ(w.compid, "DATAROW1");
    EXPECT_NE(w.lfid, std::string(8, '?'));
    EXPECT_EQ(objects(), (std::vector<std::vector<std::string>>{{"DATAROW1", "OBJECT01", "O'NEIL"}}));

    // Found by its values: a matching row under another $COMPID takes the given one, and nothing
    // is inserted; values that match no row insert one.
    w = write(1, "OBJECT01", "DATAROW9", {"S_NAME", "K"}, {"'O''NEIL'", "7"});
    ASSERT_TRUE(asked_the_repository(w)) << w.result << " " << w.ier;
    EXPECT_EQ(w.mode, 1);
    EXPECT_EQ(w.compid, "DATAROW9");
    EXPECT_EQ(objects().size(), 1u);
    w = write(1, "OBJECT01", "DATAROW2", {"S_NAME", "K"}, {"'OTHER'", "7"});
    ASSERT_TRUE(asked_the_repository(w)) << w.result << " " << w.ier;
    EXPECT_EQ(objects().size(), 2u);
    // Without attribute columns only $COID is compared.
    w = write(1, "OBJECT01", "DATAROW3");
    ASSERT_TRUE(asked_the_repository(w)) << w.result << " " << w.ier;
    EXPECT_EQ(objects().size(), 2u);

    // Any other mode is the existing row's: a row with a long field gives it back, its access
    // row deleted so that the write makes it anew.
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT_LF ($COID, $COMPID, $COMPID_FATHER) VALUES ('OBJECT01', "
                   "'LFIELD01', 'DATAROW1')"),
              0);
    for (int mode : {0, 5, 2}) {
        SCOPED_TRACE(mode);
        w = write(mode, "OBJECT01", "DATAROW1");
        ASSERT_TRUE(asked_the_repository(w)) << w.result << " " << w.ier;
        EXPECT_EQ(w.mode, 2);
        if (mode == 0) EXPECT_EQ(w.lfid, "LFIELD01");
        else EXPECT_NE(w.lfid, "LFIELD01");
    }
    EXPECT_TRUE(rows("$EXT_LF", {"$COMPID_FATHER"}, 8, "OBJECT01").empty());
    EXPECT_EQ(objects().size(), 2u);
}

TEST_P(LongFieldRows, NamesAndValuesThatAreNoneChangeNothing) {
    struct Case {
        int mode;
        std::string first, column, value;
        int ier;
        std::vector<std::string> texts;
    };
    for (const Case& c : {Case{-1, "COID", "K", "1", 16651, {"COID    ", "$COMPID "}},
                          Case{1, "COID", "K", "1", 16651, {"COID    "}},
                          Case{2, "COID", "K", "1", 16651, {"COID    "}},
                          Case{-1, "$COIDX", "K", "1); DELETE FROM OBJTAB; --", 16410, {}},
                          Case{1, "$COID", "K", "1 OR 1=1", 16410, {}},
                          Case{-1, "$COID", "S_NAME", "'A'||'B'", 16410, {}},
                          Case{-1, "$COID", "K) VALUES (1); --", "1", 16410, {}},
                          Case{1, "$COID", "S_NAME", "'X' OR 'A'='A'", 16410, {}}}) {
        SCOPED_TRACE(c.column + " = " + c.value);
        const WriteLongFieldRows w =
            write(c.mode, "OBJECT02", "DATAROW2", {c.column}, {c.value}, c.first);
        EXPECT_EQ(w.result, 1);
        EXPECT_EQ(w.ier, c.ier);
        if (!c.texts.empty()) {
            EXPECT_EQ(pdtest::error_params().texts, c.texts);
        }
        EXPECT_TRUE(objects().empty());
    }
}

TEST_P(LongFieldRows, AFailingStatementLeavesNoCursor) {
    // The database refuses the insert, or the search's query where each statement reaches it.
    using qdb::drv::Step;
    for (auto [statement, step] : {std::pair{"EXECUTE IMMEDIATE INSERT", Step::Run}, {"DECLARE CURS2", Step::Prepare},
                                   {"OPEN CURS2", Step::Run}, {"FETCH CURS2", Step::Fetch}}) {
        SCOPED_TRACE(statement);
        qdb::drv::Refusal r;
        r.match = std::string_view(statement).starts_with("EXECUTE") ? "INSERT INTO" : "SELECT $COMPID";
        r.step = step;
        r.times = 1;
        qdb::drv::refuse_statements(r);
        const bool insert = std::string_view(statement).starts_with("EXECUTE");
        const WriteLongFieldRows w = write(insert ? -1 : 1, "OBJECT03", "DATAROW3", {"K"}, {"3"});
        EXPECT_EQ(qdb::drv::refuse_none(), 1);
        EXPECT_EQ(w.result, 1);
        EXPECT_EQ(w.ier, 410);
        EXPECT_TRUE(objects().empty());
        const WriteLongFieldRows again = write(1, "OBJECT03", "DATAROW3", {"K"}, {"3"});
        ASSERT_TRUE(asked_the_repository(again)) << again.result << " " << again.ier;
        ASSERT_EQ(objects().size(), 1u);
        ASSERT_EQ(exec("DELETE FROM " + env_ + ".OBJTAB"), 0);
    }
}

TEST_P(LongFieldRows, ARefusedQualifiedNameKeepsTheAccessRow) {
    const auto with_access_row = [&] {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT_LF ($COID, $COMPID, $COMPID_FATHER) VALUES ('OBJECT07', "
                       "'LFIELD07', 'DATAROW7')"),
                  0);
    };
    // The access row is deleted through its qualified name, made in two joins one after the other
    // (each view resolution before them joins once).
    with_access_row();
    host::journal::record(true);
    ASSERT_TRUE(asked_the_repository(write(2, "OBJECT07", "DATAROW7")));
    const std::vector<host::journal::Call> calls = host::journal::calls();
    host::journal::reset();
    int joins = 0, first = 0;
    for (std::size_t i = 0; i + 1 < calls.size() && first == 0; ++i)
        if (calls[i].routine == "CRKCCT" && ++joins && calls[i + 1].routine == "CRKCCT") first = joins;
    ASSERT_GT(first, 0);
    const std::string env(host::rtrim(env8_));
    for (int step : {0, 1}) {
        SCOPED_TRACE(step);
        with_access_row();
        host::journal::fail("CRKCCT", 55, first + step);
        const WriteLongFieldRows w = write(2, "OBJECT07", "DATAROW7");
        host::journal::reset();
        EXPECT_EQ(w.result, 1);
        EXPECT_EQ(w.ier, 16410);
        EXPECT_EQ(pdtest::error_params().ints, std::vector<int>{55});
        EXPECT_EQ(pdtest::error_params().texts, std::vector<std::string>{step == 0 ? env : env + "."});
        EXPECT_EQ(rows("$EXT_LF", {"$COMPID_FATHER"}, 8, "OBJECT07").size(), 1u);
        const WriteLongFieldRows again = write(2, "OBJECT07", "DATAROW7");
        ASSERT_TRUE(asked_the_repository(again)) << again.result << " " << again.ier;
        EXPECT_EQ(again.lfid, "LFIELD07");
        EXPECT_TRUE(rows("$EXT_LF", {"$COMPID_FATHER"}, 8, "OBJECT07").empty());
    }
}

TEST_P(LongFieldRows, TheComponentUnderAFather) {
    for (const char* row : {"'OBJECT05', 'LF000001', 'FATHER05'", "'OBJECT05', 'LF000002', 'FATHER05'",
                            "'OBJECT05', 'LF000003', 'OTHERFAT'", "'OBJECT06', 'LF000004', 'NOFATHER'"})
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT_LF ($COID, $COMPID, $COMPID_FATHER) VALUES (" + row + ")"), 0);
    struct Case {
        const char* father;
        std::vector<std::string> one_of;  // empty: none
    };
    for (const Case& c : {Case{"FATHER05", {"LF000001", "LF000002"}}, Case{"OTHERFAT", {"LF000003"}},
                          Case{"NOFATHER", {}}}) {
        SCOPED_TRACE(c.father);
        std::string compid(8, '?');
        int ier = -1;
        const int r = compi("OBJECT05", c.father, env8_.data(), compid.data(), &ier, 8, 8, 8, 8);
        if (c.one_of.empty()) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 16176);
            EXPECT_EQ(compid, std::string(8, ' '));
        } else {
            ASSERT_EQ(r, 0) << ier;
            EXPECT_NE(std::find(c.one_of.begin(), c.one_of.end(), compid), c.one_of.end()) << compid;
        }
    }
    // The view refused: its code, nothing found.
    host::journal::fail("CRKTAS", 777);
    std::string compid(8, '?');
    int ier = -1;
    EXPECT_EQ(compi("OBJECT05", "OTHERFAT", env8_.data(), compid.data(), &ier, 8, 8, 8, 8), 1);
    host::journal::reset();
    EXPECT_NE(ier, 0);
    EXPECT_EQ(compid, std::string(8, ' '));
    ASSERT_EQ(compi("OBJECT05", "OTHERFAT", env8_.data(), compid.data(), &ier, 8, 8, 8, 8), 0) << ier;
    EXPECT_EQ(compid, "LF000003");
}

// The long-field component under a component: the one stored, or, when it has none, a new
// identifier of its own for the component to be made under.
TEST_P(LongFieldRows, TheLinkedComponentOrANewIdentifier) {
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT_LF ($COID, $COMPID, $COMPID_FATHER) VALUES "
                   "('OBJECT07', 'LF000007', 'FATHER07')"),
              0);
    std::vector<std::string> fresh;
    for (const char* father : {"FATHER07", "NOFATHER", "NOFATHER"}) {
        SCOPED_TRACE(father);
        std::string child(8, '?');
        int none = -1, ier = -1;
        ASSERT_EQ(lien("OBJECT07", father, env8_.data(), pad("$EXT_LF", 18).data(), child.data(), &none, &ier, 8, 8,
                       8, 18, 8),
                  0)
            << ier;
        EXPECT_EQ(ier, 0);
        if (std::string_view(father) == "FATHER07") {
            EXPECT_EQ(none, 0);
            EXPECT_EQ(child, "LF000007");
        } else {
            EXPECT_EQ(none, 1);
            EXPECT_NE(child, std::string(8, '?'));
            EXPECT_NE(child, "LF000007");
            fresh.push_back(child);
        }
    }
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_NE(fresh[0], fresh[1]);
}

INSTANTIATE_TEST_SUITE_P(Backends, LongFieldRows, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
