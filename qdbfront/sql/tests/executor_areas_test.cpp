// The areas a statement of DBEXEC leaves behind, linked in: the caller's summary and detail, the
// main area cleared, the secondary and local areas holding the statement's initialisation and the
// work image of the reports holding the summary; the same whether the statement was analysed or
// replayed from the cursor journal, and whether its handler reported before the end or not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::Dbca;

bool same(const Dbca& a, const Dbca& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string text_of_executor_areas(const qdb::DbcaText& t) { return std::string(t.text, std::size_t(std::max<int>(0, t.len))); }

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
            EXPECT_EQ(text_of_executor_areas(r.detail.dbor), c.command);
            EXPECT_EQ(r.summary.dbcod, 10);
            EXPECT_EQ(std::string(r.summary.dbrtn, 8), "DBGERR  ");
            EXPECT_EQ(text_of_executor_areas(r.summary.dbor), fetch.substr(0, fetch.size() - 1));
            EXPECT_TRUE(same(r.work, r.summary));
            EXPECT_TRUE(same(r.main, initialised("")));
            EXPECT_TRUE(same(r.secondary, initialised(fetch)));
            EXPECT_TRUE(same(r.local, initialised(fetch)));
        }
    }
}

// Statements refused after their analysis, run again in other orders: each run leaves the areas
// its first run left, whether its analysis is the one kept last, another kept one, or one made
// again after more statements than are kept came between. Among them: verbs with NULs and bytes
// above X'7F', words that share a verb's letter and length or run on from it, texts that differ
// only after their ";", and more texts than the executor keeps.
TEST(ExecutorAreas, StatementsAnalysedAgainInAnyOrderLeaveTheirFirstAreas) {
    std::vector<std::string> texts = {
        std::string("ZAP\0\x80Q X;", 9), "\xC1\xC2\xC3 X;", "DECLARX C;", "DECLARE_LF C;", "CLOSEX C;",
        "FETCHES C;", "CLOSE NOCURSOR;", "CLOSE NOCURSOR2;", "XX A; one", "XX A; two", "XX A;",
        std::string("XX A\0;", 6), "EXECUTEIMMEDIATE X;", "COMMITT;", "ROLLBACKS;", "PURGES X;",
        "DESCRIBED X;", "PREPARED X;", "OPENS X;", "FETCH_LF C;",
    };
    std::vector<Areas> first;
    for (const std::string& t : texts) first.push_back(run(t));
    auto check = [&](std::size_t i, const char* round) {
        const Areas r = run(texts[i]);
        SCOPED_TRACE(std::string(round) + " " + std::to_string(i));
        EXPECT_TRUE(same(r.summary, first[i].summary));
        EXPECT_TRUE(same(r.detail, first[i].detail));
        EXPECT_TRUE(same(r.work, first[i].work));
        EXPECT_TRUE(same(r.main, first[i].main));
        EXPECT_TRUE(same(r.secondary, first[i].secondary));
        EXPECT_TRUE(same(r.local, first[i].local));
    };
    for (std::size_t i = 0; i < texts.size(); ++i) check(i, "in order");
    for (std::size_t i = 0; i < texts.size(); ++i) check(i, "twice"), check(i, "twice");
    for (std::size_t i = texts.size(); i-- > 0;) check(i, "backwards");
    for (std::size_t i = 0; i < texts.size(); i += 2) check(i, "every other"), check((i + 7) % texts.size(), "and one further");
    // The refusals are those of their texts: the verb's word with its own bytes, or no cursor.
    EXPECT_EQ(first[0].detail.dbcod, 311);
    EXPECT_EQ(text_of_executor_areas(first[0].detail.dbparm), std::string("ZAP\0\x80Q\xFF", 7));
    EXPECT_EQ(first[6].detail.dbcod, 944);
    EXPECT_EQ(first[9].detail.dbcod, 311);
    EXPECT_EQ(text_of_executor_areas(first[9].detail.dbparm), "XX\xFF");
    EXPECT_EQ(text_of_executor_areas(first[9].detail.dbor), "XX A; two");
    EXPECT_EQ(text_of_executor_areas(first[9].summary.dbor), "XX A");
    EXPECT_EQ(text_of_executor_areas(first[11].summary.dbor), std::string("XX A\0", 5));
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
