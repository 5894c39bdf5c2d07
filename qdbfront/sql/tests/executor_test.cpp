// DBEXEC's own statements, linked in: the trace statement and its forms, the refusal while a
// coroutine's program runs, and the summary of a full token table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::Dbca;

struct Outcome {
    int summary, detail;
};

Outcome exec(const std::string& s) {
    Dbca a{}, d{};
    dbexec(s.data(), &a, &d, s.size());
    return {int(a.dbcod), int(d.dbcod)};
}

TEST(Executor, TraceStatementForms) {
    auto& t = qdb::areas().dbctra;
    const auto saved = t;
    struct Case {
        const char* text;
        int level, unit;
    };
    const Case cases[] = {
        {"SET TRACE ( 3 ) ;", 3, 6},
        {"SET TRACE ( 2, 7 ) ;", 2, 7},
        {"SET TRACE ( 2, 12 ) ;", 2, 12},
        {"SET TRACE ( 0 ) ;", 0, 6},
        // Any other form changes nothing and is no error.
        {"SET TRACE ( x ) ;", 5, 6},
        {"SET TRACE ( 4, x ) ;", 5, 6},
        {"SET TRACE ( 4, 1x ) ;", 5, 6},
        {"SET TRACE ( 4 , 7 ) ;", 5, 6},
        {"SET TRACE ( 4 ) ", 5, 6},
        {"SET TRACE ( ", 5, 6},
    };
    for (const Case& c : cases) {
        t.level = 5;
        t.unit = 6;
        const Outcome o = exec(c.text);
        EXPECT_EQ(o.summary, 0) << c.text;
        EXPECT_EQ(o.detail, 0) << c.text;
        EXPECT_EQ(t.level, c.level) << c.text;
        EXPECT_EQ(t.unit, c.unit) << c.text;
    }
    t = saved;
}

// The variable trace dumps a label name and the analysed statement; neither dump may run past
// what its owner holds (a name field of 18 bytes; the work area, which holds no ";").
TEST(Executor, VariableTraceReadsNoMoreThanTheCallerOwns) {
    dbtron();
    const auto name = std::make_unique<char[]>(18);
    std::memcpy(name.get(), "TRACED_LABEL      ", 18);
    Dbca ca{};
    dblabd(name.get(), &ca, 18);
    const std::string s = "CLOSE NOSUCH;";
    Dbca a{}, d{};
    dbexc(s.data(), &a, &d, s.size());
    dbtrof();
    EXPECT_NE(a.dbcod, 0);
    EXPECT_NE(ca.dbcod, 0);
}

TEST(Executor, RefusedWhileACoroutineRuns) {
    EXPECT_EXIT(
        {
            std::memcpy(qdb::areas().module_name, "CORPROG ", 8);
            exec("SET TRACE ( 0 ) ;");
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(Executor, FullTokenTableIsReportedAsSevere) {
    // 2001 tokens: error 2070, which the first area summarises as 15.
    std::string s = "EXECUTE IMMEDIATE";
    for (int i = 0; i < 1999; ++i) s += " +";
    const Outcome o = exec(s + ";");
    EXPECT_EQ(o.summary, 15);
    EXPECT_EQ(o.detail, 2070);
}

// Statements refused before any database call: the caller's two areas are the same byte for byte
// whatever the error trace, also with the text dumped (level 3), and each time the text comes again.
TEST(Executor, RefusedStatementsGiveTheSameAreasAtEveryTraceLevel) {
    auto& t = qdb::areas().dbctra;
    const auto saved = t;
    struct Case {
        std::string stmt;
        int detail;
        const char* routine;
    };
    const Case cases[] = {
        {"", 302, "DBREPV  "},
        {"   ;", 305, "DBEXEC  "},
        {"FROBNICATE X;", 311, "DBEXEC  "},
        {"DECLARE C CURSOR FOR SELECT 'A FROM T;", 302, "DBREPV  "},
        {"DECLARE C CURSOR FOR SELECT A FROM T", 302, "DBREPV  "},
        {std::string(9000, 'X'), 302, "DBREPV  "},
        {"CLOSE " + std::string(300, 'C') + ";", 327, "DBCLOS  "},
    };
    for (const Case& c : cases) {
        Dbca first[2];
        bool kept = false;
        for (int level : {0, 1, 2, 3, 0}) {
            t.level = level;
            Dbca got[2];
            std::memset(static_cast<void*>(got), 0x55, sizeof got);
            dbexec(c.stmt.data(), &got[0], &got[1], c.stmt.size());
            SCOPED_TRACE(c.stmt.substr(0, 40) + " at level " + std::to_string(level));
            EXPECT_EQ(got[0].dbcod, 10);
            EXPECT_EQ(got[1].dbcod, c.detail);
            EXPECT_EQ(std::string(got[1].dbrtn, 8), c.routine);
            if (!kept) std::memcpy(static_cast<void*>(first), got, sizeof got), kept = true;
            else EXPECT_EQ(std::memcmp(first, got, sizeof got), 0);
        }
    }
    t = saved;
}

}  // namespace
