// The areas a statement of DBEXEC leaves behind, linked in: the caller's summary and detail, the
// main area cleared, the secondary and local areas holding the statement's initialisation and the
// work image of the reports holding the summary; the same whether the statement was analysed or
// replayed from the cursor journal, and whether its handler reported before the end or not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::Dbca;

bool same(const Dbca& a, const Dbca& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string text_of(const qdb::DbcaText& t) { return std::string(t.text, std::size_t(std::max<int>(0, t.len))); }

Dbca initialised(const std::string& text) {
    Dbca d;
    dberin(&d, text.data(), text.size());
    return d;
}

// Journal slot 1 as a FETCH through the label recorded it.
void record_fetch(const std::string& stmt, const char* label) {
    auto& j = qdb::sql::sa().journal[0];
    j.kind = 'F';
    j.flag = 'Y';
    j.subst = 'N';
    j.number = 3;
    qdb::put_fixed(j.label, 18, label);
    qdb::put_fixed(j.stmt, 80, stmt);
}

// The caller's areas and the module's, as the statement left them.
struct Areas {
    Dbca summary, detail, work, main, secondary, local;
};

Areas run(const std::string& stmt) {
    auto& s = qdb::sql::sa();
    // Whatever the areas held before must not show through.
    std::memset(static_cast<void*>(&qdb::sql::main_dbca()), 0x55, sizeof(Dbca));
    std::memset(static_cast<void*>(&s.secondary), 0x55, sizeof(Dbca));
    std::memset(static_cast<void*>(&s.local), 0x55, sizeof(Dbca));
    std::memset(static_cast<void*>(&qdb::areas().work), 0x55, sizeof(Dbca));
    Areas r;
    std::memset(static_cast<void*>(&r), 0x33, sizeof r);
    dbexec(stmt.data(), &r.summary, &r.detail, stmt.size());
    r.work = qdb::areas().work;
    r.main = qdb::sql::main_dbca();
    r.secondary = s.secondary;
    r.local = s.local;
    return r;
}

TEST(ExecutorAreas, ReplayedAndAnalysedStatementsLeaveTheSameAreas) {
    const std::string fetch = "FETCH C9 USING DESCRIPTOR :NOLABEL;";
    struct Case {
        const char* what;
        bool replay;
        int detail;
        const char* routine;
        const char* command;
    };
    const Case cases[] = {
        // The label read of the replayed fetch reports that the label is not defined.
        {"replayed", true, 840, "DBLABR  ", "READ DEFINITION OF LABEL NOLABEL"},
        // The analysed fetch finds no such cursor.
        {"analysed", false, 944, "DBFETC  ", fetch.c_str()},
    };
    for (const Case& c : cases) {
        for (int again = 0; again < 2; ++again) {  // the second time from the made images
            if (c.replay) record_fetch(fetch, "NOLABEL");
            else qdb::sql::sa().journal[0].kind = 'A', std::memset(qdb::sql::sa().journal[0].stmt, ' ', 80);
            const Areas r = run(fetch);
            SCOPED_TRACE(std::string(c.what) + (again ? " again" : ""));
            EXPECT_EQ(r.detail.dbcod, c.detail);
            EXPECT_EQ(std::string(r.detail.dbrtn, 8), c.routine);
            EXPECT_EQ(text_of(r.detail.dbor), c.command);
            EXPECT_EQ(r.summary.dbcod, 10);
            EXPECT_EQ(std::string(r.summary.dbrtn, 8), "DBGERR  ");
            EXPECT_EQ(text_of(r.summary.dbor), fetch.substr(0, fetch.size() - 1));
            EXPECT_TRUE(same(r.work, r.summary));
            EXPECT_TRUE(same(r.main, initialised("")));
            EXPECT_TRUE(same(r.secondary, initialised(fetch)));
            EXPECT_TRUE(same(r.local, initialised(fetch)));
        }
    }
}

// A statement without a report before its end: the summary of success, the work image with it.
TEST(ExecutorAreas, TraceStatementLeavesTheSummaryInTheWorkImage) {
    auto& t = qdb::areas().dbctra;
    const auto saved = t;
    const std::string stmt = "SET TRACE ( 0 ) ;";
    for (int again = 0; again < 2; ++again) {
        const Areas r = run(stmt);
        EXPECT_EQ(r.summary.dbcod, 0);
        EXPECT_TRUE(same(r.work, r.summary));
        EXPECT_TRUE(same(r.detail, initialised(stmt)));
        EXPECT_TRUE(same(r.main, initialised("")));
        EXPECT_TRUE(same(r.secondary, initialised(stmt)));
        EXPECT_TRUE(same(r.local, initialised(stmt)));
    }
    t = saved;
}

}  // namespace
