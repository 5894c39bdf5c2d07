// The executor's text for the SQL layer, its three results and the error pair it leaves, the
// refusal of a recursive call, and the error parameters of a failed DMEXC. The layer is tapped:
// these cases need no database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/dmtrace/dmtrace.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdsql::ErrorPair;
using pdtest::tap;

class Executor : public ::testing::Test {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        tap("dbexec").skip = true;
        tap("dbexc").skip = true;
    }
    void TearDown() override {
        const int zero = 0;
        dmexon(&zero);
        pdtest::clear_taps();
    }
    ErrorPair pair{};
};

std::string blanks_to(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

TEST_F(Executor, TextAsTheLayerGetsIt) {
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
        EXPECT_EQ(dmexec(c.text.data(), &pair, c.text.size()), 0);
        ASSERT_EQ(tap("dbexec").texts.size(), 1u);
        EXPECT_EQ(tap("dbexec").texts[0], blanks_to(c.expected, 8192)) << c.text.substr(0, 40);
    }
}

TEST_F(Executor, ResultsAndTheErrorPairLeft) {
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
    for (const Case& c : cases) {
        pair = ErrorPair{};
        std::memcpy(pair.detail.dbcaid, "XXXX", 4);
        tap("dbexec").outcome = pdtest::leaves(c.summary, c.detail);
        const int r = dmexec("SELECT 1", &pair, 8);
        EXPECT_EQ(r, c.result) << c.summary << "/" << c.detail;
        EXPECT_EQ(int(pair.summary.dbcod), c.summary_after) << c.summary << "/" << c.detail;
        EXPECT_EQ(int(pair.detail.dbcod), c.detail_after) << c.summary << "/" << c.detail;
        // The eyecatcher comes back only with a failing summary.
        EXPECT_EQ(std::string(pair.detail.dbcaid, 4), c.summary_after ? "DBCA" : "XXXX");
    }
}

TEST_F(Executor, RecursiveCallRunsNothing) {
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

TEST_F(Executor, RecursiveRowByRowCallEndsAtOnce) {
    // Every statement refused leaves the pair saying "done": the cursor must not seem to give
    // rows for ever. Should it, the mode word is cleared after a while and the layer fails.
    int lines = 0;
    const auto old = host::dmtrace::set_sink([&](std::string_view) {
        const int zero = 0;
        if (++lines == 20) dmexon(&zero);
    });
    tap("dbexec").outcome = pdtest::leaves(15, 5001);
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

TEST_F(Executor, FailedDmexcLeavesItsErrorParameters) {
    pdsql::ErrorParams& e = pdsql::areas().dmcore;
    struct Case {
        int detail, sqlcode;
        const char* p1;
        const char* p2;
    };
    const Case cases[] = {
        {5001, -803, "  5001", "  -803"},
        {1234567, -1, "******", "    -1"},
        {-99999, 0, "-99999", "     0"},
    };
    for (const Case& c : cases) {
        std::memset(static_cast<void*>(&e), 'u', sizeof e);
        tap("dbexc").outcome = [&](std::string_view, qdb::Dbca* s, qdb::Dbca* d) {
            s->dbcod = 15;
            d->dbcod = c.detail;
            d->sqlca.sqlcode = c.sqlcode;
        };
        const std::string text = "INSERT  INTO T  VALUES (1)      ";
        EXPECT_EQ(dmexc(text.data(), &pair, text.size()), 1);
        EXPECT_EQ(int(e.count), 2);
        EXPECT_EQ(int(e.length[0]), 6);
        EXPECT_EQ(int(e.length[1]), 6);
        EXPECT_EQ(std::string(e.text[0], 80), blanks_to(c.p1, 80));
        EXPECT_EQ(std::string(e.text[1], 80), blanks_to(c.p2, 80));
        EXPECT_EQ(std::string(e.text[2], 4), "uuuu");  // the others as they were
        EXPECT_EQ(int(e.statement_len), 26);
        EXPECT_EQ(std::string(e.statement, 26), "INSERT  INTO T  VALUES (1)");
        EXPECT_EQ(tap("dbexc").texts.back(), blanks_to("EXECUTE IMMEDIATE " + text + ";", 8192));
    }
    // Results 0 and 2 leave the area alone.
    std::memset(static_cast<void*>(&e), 'u', sizeof e);
    for (int detail : {0, 430}) {
        tap("dbexc").outcome = pdtest::leaves(detail ? 10 : 0, detail);
        dmexc("SELECT 1", &pair, 8);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(&e), 8), "uuuuuuuu");
    }
    // A statement longer than the room is cut at 254.
    tap("dbexc").outcome = pdtest::leaves(15, 1);
    const std::string big(400, 'S');
    EXPECT_EQ(dmexc(big.data(), &pair, big.size()), 1);
    EXPECT_EQ(int(e.statement_len), 254);
}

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
