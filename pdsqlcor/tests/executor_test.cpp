// The executor's text for the SQL layer, its three results and the error pair it leaves, the
// refusal of a recursive call, and the error parameters of a failed DMEXC, on a real database
// whose driver refuses statements on demand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "host/dbdriver/driver.h"
#include "host/dmtrace/dmtrace.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/dm_session.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using pdsql::ErrorPair;
using pdtest::refusal;
using pdtest::tap;

class Executor : public qdbtest::Connected {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        QDB_CONNECT("CREATE TABLE &ENV.ROWS (K INTEGER, NAME CHAR(8));\n"
                    "INSERT INTO &ENV.ROWS (K, NAME) VALUES (1, 'ABCDEFGH');\n");
        pdtest::clear_taps();  // the texts of the connect
    }
    void TearDown() override {
        const int zero = 0;
        dmexon(&zero);
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        Connected::TearDown();
    }
    // An insert of more values than the layer's analysis holds tokens for.
    std::string too_many_tokens() const {
        std::string s = "INSERT INTO " + t("ROWS") + " (K) VALUES (1";
        for (int i = 0; i < 1100; ++i) s += ",1";
        return s + ")";
    }
    ErrorPair pair{};
};

std::string blanks_to(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

TEST_P(Executor, TextAsTheLayerGetsIt) {
    const std::string upd = "UPDATE &$VIEWU_T SET A=1";
    const std::string select = blanks_to("SELECT A FROM T", 4096);
    const std::string long_upd = std::string("U") + std::string(8173, 'x');
    const std::string full = std::string("S") + std::string(8191, 'y');
    const std::string longer = std::string("S") + std::string(9000, 'z');
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {upd, "EXECUTE IMMEDIATE " + upd + ";"},
        {select, select + ";"},
        {"update T set A=1", "update T set A=1;"},
        {" UPDATE T SET A=1", " UPDATE T SET A=1;"},
        {"DECLARE C CURSOR FOR SELECT A FROM T", "DECLARE C CURSOR FOR SELECT A FROM T;"},
        {"DELETE FROM T", "EXECUTE IMMEDIATE DELETE FROM T;"},
        {"INSERT INTO T VALUES (1)", "EXECUTE IMMEDIATE INSERT INTO T VALUES (1);"},
        {"Ixyz", "EXECUTE IMMEDIATE Ixyz;"},
        {"Uxyz", "EXECUTE IMMEDIATE Uxyz;"},
        {"DE", "DE;"},
        {long_upd, "EXECUTE IMMEDIATE " + long_upd},
        {full, full},
        {longer, longer.substr(0, 8192)},
        {"", ";"},
    };
    for (const Case& c : cases) {
        tap("dbexec").texts.clear();
        dmexec(c.text.data(), &pair, c.text.size());
        ASSERT_EQ(tap("dbexec").texts.size(), 1u);
        EXPECT_EQ(tap("dbexec").texts[0], blanks_to(c.expected, 8192)) << c.text.substr(0, 40);
    }
}

TEST_P(Executor, ResultsOfTheLayer) {
    qdbtest::Da da(1);
    da.type(0, 452, 4);  // NAME in four characters: the row is cut
    label("NAME_OUT", da);
    const std::string insert = "INSERT INTO " + t("ROWS") + " (K, NAME) VALUES (2, 'X')";
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string text;
        int result, summary_after, detail_after;
        int refused = 0;  // statements the database refused
    };
    const Case cases[] = {
        {"done", [] {}, "DECLARE C1 CURSOR FOR SELECT NAME FROM " + t("ROWS"), 0, 0, 0},
        {"done", [] {}, "OPEN C1", 0, 0, 0},
        {"a row cut to its field (440) counts as done", [] {}, "FETCH C1 USING DESCRIPTOR :NAME_OUT", 0, 0, 0},
        {"no further row (430)", [] {}, "FETCH C1 USING DESCRIPTOR :NAME_OUT", 2, 10, 430},
        {"refused by the database (410)",
         [] { qdb::drv::refuse_statements(refusal("VALUES (2, 'X')", qdb::drv::Step::Run)); }, insert, 1, 10, 410, 1},
        {"too many tokens for the analysis (2070)", [] {}, too_many_tokens(), 1, 15, 2070},
    };
    for (const Case& c : cases) {
        pair = ErrorPair{};
        c.arrange();
        const int r = dmexec(c.text.data(), &pair, c.text.size());
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(int(pair.summary.dbcod), c.summary_after) << c.what;
        EXPECT_EQ(int(pair.detail.dbcod), c.detail_after) << c.what;
        EXPECT_EQ(qdb::drv::refuse_none(), c.refused) << c.what;
    }
    EXPECT_EQ(std::string(reinterpret_cast<char*>(da.data(0)), 4), "ABCD");
    EXPECT_EQ(dmexec("CLOSE C1", &pair, 8), 0);
}

// Under a refused (recursive) call the layer does not run and the pair is read as the caller left
// it: each pair the layer could leave, and those it never leaves.
TEST_P(Executor, ResultsAndTheErrorPairLeft) {
    struct Case {
        int summary, detail;
        int result, summary_after, detail_after;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {10, 440, 0, 0, 0},   // counts as done
        {0, 440, 0, 0, 0},
        {10, 430, 2, 10, 430},  // no row
        {0, 430, 0, 0, 430},
        {15, 5001, 1, 15, 5001},
        {10, 0, 1, 10, 0},
    };
    const int one = 1;
    dmexon(&one);
    for (const Case& c : cases) {
        pair = ErrorPair{};
        pair.summary.dbcod = c.summary;
        pair.detail.dbcod = c.detail;
        std::memcpy(pair.detail.dbcaid, "XXXX", 4);
        testing::internal::CaptureStdout();
        const int r = dmexec("SELECT 1", &pair, 8);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, c.result) << c.summary << "/" << c.detail;
        EXPECT_EQ(int(pair.summary.dbcod), c.summary_after) << c.summary << "/" << c.detail;
        EXPECT_EQ(int(pair.detail.dbcod), c.detail_after) << c.summary << "/" << c.detail;
        // The eyecatcher comes back only with a failing summary.
        EXPECT_EQ(std::string(pair.detail.dbcaid, 4), c.summary_after ? "DBCA" : "XXXX");
    }
    EXPECT_TRUE(tap("dbexec").texts.empty());
}

TEST_P(Executor, RecursiveCallRunsNothing) {
    const int one = 1;
    dmexon(&one);
    int mode = 0;
    char name[8];
    std::memset(name, 'x', 8);
    dmexqu(&mode, name, 8);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(std::string(name, 8), "        ");

    const int abends = host::dmtrace::abends();
    pair.detail.dbcod = 77;
    pair.summary.dbcod = 10;
    testing::internal::CaptureStdout();
    const int r = dmexec("SELECT A FROM T", &pair, 15);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(tap("dbexec").texts.empty());
    EXPECT_EQ(host::dmtrace::abends(), abends + 1);
    EXPECT_EQ(out.substr(0, out.find("DBERAB")),
              "DMEXEC: UNEXPECTED RECURSIVE CALL\nDMEXEC: STATEMENT =" + blanks_to("SELECT A FROM T;", 400) + "\n");
    // The pair as it was: a failure, reported as such.
    EXPECT_EQ(r, 1);
    EXPECT_EQ(int(pair.detail.dbcod), 77);

    // DMEXC has no such check.
    EXPECT_EQ(dmexc("SELECT 1", &pair, 8), 1);
    EXPECT_EQ(tap("dbexc").texts.size(), 1u);
}

TEST_P(Executor, RecursiveRowByRowCallEndsAtOnce) {
    // Every statement refused leaves the pair saying "done": the cursor must not seem to give
    // rows for ever. Should it, the mode word is cleared after a while and the layer fails.
    int lines = 0;
    const auto old = host::dmtrace::set_sink([&](std::string_view) {
        const int zero = 0;
        if (++lines == 20) dmexon(&zero);
    });
    const int one = 1;
    dmexon(&one);
    const int abends = host::dmtrace::abends();
    testing::internal::CaptureStdout();
    const int r = dmexe2("DELETE FROM &$VIEWD_TAB WHERE X=1", &pair, 33);
    const std::string out = testing::internal::GetCapturedStdout();
    host::dmtrace::set_sink(old);
    EXPECT_EQ(host::dmtrace::abends(), abends + 1);
    EXPECT_TRUE(tap("dbexec").texts.empty());
    EXPECT_EQ(r, 0);
    EXPECT_EQ(out.substr(0, out.find('\n')), "DMEXEC: UNEXPECTED RECURSIVE CALL");
}

TEST_P(Executor, FailedDmexcLeavesItsErrorParameters) {
    pdsql::ErrorParams& e = pdsql::areas().dmcore;
    const std::string text = "INSERT  INTO " + t("ROWS") + "  VALUES (1, 'A')      ";
    const std::string statement = qdbtest::trimmed(text);
    struct Case {
        const char* what;
        int sqlcode;  // the database's failure; 0: none, the layer's own
        std::string text;
        const char* p1;
        const char* p2;
    };
    const Case cases[] = {
        // The layer's own failure leaves the SQL code blank: too wide for the field.
        {"the layer's own", 0, too_many_tokens(), "  2070", "******"},
        {"duplicate", -803, text, "   410", "  -803"},
        {"six characters with the sign", -99999, text, "   410", "-99999"},
    };
    for (const Case& c : cases) {
        std::memset(static_cast<void*>(&e), 'u', sizeof e);
        if (c.sqlcode) qdb::drv::refuse_statements(refusal("VALUES (1, 'A')", qdb::drv::Step::Run, 0, 1, c.sqlcode));
        EXPECT_EQ(dmexc(c.text.data(), &pair, c.text.size()), 1) << c.what;
        EXPECT_EQ(int(e.count), 2);
        EXPECT_EQ(int(e.length[0]), 6);
        EXPECT_EQ(int(e.length[1]), 6);
        EXPECT_EQ(std::string(e.text[0], 80), blanks_to(c.p1, 80)) << c.what;
        EXPECT_EQ(std::string(e.text[1], 80), blanks_to(c.p2, 80)) << c.what;
        EXPECT_EQ(std::string(e.text[2], 4), "uuuu");  // the others as they were
        EXPECT_EQ(tap("dbexc").texts.back(), blanks_to("EXECUTE IMMEDIATE " + c.text + ";", 8192)) << c.what;
        EXPECT_EQ(qdb::drv::refuse_none(), c.sqlcode ? 1 : 0) << c.what;
        if (c.sqlcode) {
            EXPECT_EQ(int(e.statement_len), int(statement.size()));
            EXPECT_EQ(std::string(e.statement, statement.size()), statement);
        } else {
            EXPECT_EQ(int(e.statement_len), 254);  // a statement longer than the room is cut
            EXPECT_EQ(std::string(e.statement, 254), c.text.substr(0, 254));
        }
    }

    // Results 0 and 2 leave the area alone.
    std::memset(static_cast<void*>(&e), 'u', sizeof e);
    qdbtest::Da da(1);
    da.type(0, 496, 4);
    label("K_OUT", da);
    for (const std::string& s : {text, "DECLARE CX CURSOR FOR SELECT K FROM " + t("ROWS") + " WHERE K = 99",
                                 std::string("OPEN CX")})
        ASSERT_EQ(dmexc(s.data(), &pair, s.size()), 0) << s << " " << int(pair.detail.dbcod);
    EXPECT_EQ(dmexc("FETCH CX USING DESCRIPTOR :K_OUT", &pair, 32), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&e), 8), "uuuuuuuu");
    dmexc("CLOSE CX", &pair, 8);
}

INSTANTIATE_TEST_SUITE_P(Backends, Executor, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace

namespace {

// The module's own copy of the areas, reached through the binder as other modules reach it.
TEST(Module, EntriesBindByName) {
    static const host::Bound<int(const int*)> on{"PDSQLCOR", "DMEXON"};
    static const host::Bound<int(int*, char*, std::size_t)> query{"PDSQLCOR", "DMEXQU"};
    const int three = 3, zero = 0;
    on(&three);
    int mode = 0;
    char name[8];
    query(&mode, name, 8);
    EXPECT_EQ(mode, 3);
    on(&zero);
    query(&mode, name, 8);
    EXPECT_EQ(mode, 0);
}

}  // namespace
