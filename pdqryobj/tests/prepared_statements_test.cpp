// Insert and update statements made ready for host variables: the PREPARE form of each of the
// four statement forms over the view macro, and a column's value taken out as one word of the
// analyser, whatever quotes, markers or comment openers it holds; the rewritten statements run on
// SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <string>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"

namespace {

const host::Bound<decltype(dmmxor)> mxor{"PDQRYOBJ", "DMMXOR"};
const host::Bound<decltype(dmmord)> mord{"PDQRYOBJ", "DMMORD"};

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct Rewritten {
    int result = -1, kind = -1, ier = -1;
    std::string text;
};
Rewritten rewrite(const std::string& statement, const std::string& name = "S1", std::size_t room = 400) {
    Rewritten r;
    std::string s = statement, n = name, out(room, '?');
    n.resize(8, ' ');
    r.result = mxor(s.data(), n.data(), out.data(), &r.kind, &r.ier, s.size(), n.size(), out.size());
    r.text = trimmed(out);
    guerjo();
    return r;
}

struct TakenOut {
    int result = -1, verb = -1, found = -1, ier = -1;
    std::string text, value;
};
TakenOut take_out(const std::string& statement, const std::string& column, std::size_t room = 400) {
    TakenOut r;
    std::string s = statement, c = column, out(room, '?'), v(512, '?');
    c.resize(18, ' ');
    r.result = mord(s.data(), c.data(), out.data(), v.data(), &r.verb, &r.found, &r.ier, s.size(), c.size(),
                    out.size(), v.size());
    r.text = trimmed(out);
    r.value = trimmed(v);
    guerjo();
    return r;
}

TEST(PreparedStatements, EachFormBecomesAPrepareOverTheViewMacro) {
    struct Case {
        std::string statement;
        int kind;
        std::string result;
    };
    const Case cases[] = {
        {"INSERT INTO T1 (A, B) VALUES (1, 'X')", 1, "PREPARE S1       FROM INSERT INTO &$VIEWI_T1 (A, B) VALUES (1, 'X')"},
        {"UPDATE T1 SET A = 2 WHERE B = 'it''s'", 2, "PREPARE S1       FROM UPDATE &$VIEWU_T1 SET A = 2 WHERE B = 'it''s'"},
        {"PREPARE OLD FROM INSERT INTO T1 VALUES (1)", 1, "PREPARE S1       FROM INSERT INTO &$VIEWI_T1 VALUES (1)"},
        {"PREPARE OLD FROM UPDATE T1 SET A=1", 2, "PREPARE S1       FROM UPDATE &$VIEWU_T1 SET A=1"},
        {"EXECUTE IMMEDIATE INSERT INTO T1 VALUES (1)", 1,
         "EXECUTE IMMEDIATE PREPARE S1       FROM INSERT INTO &$VIEWI_T1 VALUES (1)"},
        {"EXECUTE IMMEDIATE UPDATE T1 SET A=1", 2, "EXECUTE IMMEDIATE PREPARE S1       FROM UPDATE &$VIEWU_T1 SET A=1"},
        {"EXECUTE IMMEDIATE PREPARE OLD FROM INSERT INTO T1 VALUES (1)", 1,
         "EXECUTE IMMEDIATE PREPARE S1       FROM INSERT INTO &$VIEWI_T1 VALUES (1)"},
        {"EXECUTE IMMEDIATE PREPARE OLD FROM UPDATE T1 SET A=1", 2,
         "EXECUTE IMMEDIATE PREPARE S1       FROM UPDATE &$VIEWU_T1 SET A=1"},
        // A view macro already is one.
        {"INSERT INTO &$VIEWI_T1 VALUES (1)", 1, "PREPARE S1       FROM INSERT INTO &$VIEWI_T1 VALUES (1)"},
        {"UPDATE T1", 2, "PREPARE S1       FROM UPDATE &$VIEWU_T1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const Rewritten r = rewrite(c.statement);
        EXPECT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.text, c.result);
    }
}

TEST(PreparedStatements, WhatCannotBeRewrittenIsRefused) {
    struct Case {
        std::string statement, name;
        std::size_t room;
    };
    const Case cases[] = {
        {"SELECT A FROM T1", "S1", 400},
        {"DELETE FROM T1", "S1", 400},
        {"insert into t1 values (1)", "S1", 400},
        {"INSERT INTO", "S1", 400},
        {"INSERT INTO T1 VALUES ('open", "S1", 400},
        {"INSERT INTO T1 VALUES (1)", "S1 FROM", 400},
        {"INSERT INTO T1 VALUES (1)", "S1'", 400},
        {"INSERT INTO T1 VALUES (1)", "S1", 54},
        // More words than the rewriting reads.
        {[] {
             std::string s = "INSERT INTO T1 VALUES (";
             for (int i = 0; i < 60; ++i) s += "1,";
             return s + "1)";
         }(),
         "S1", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement + " / " + c.name);
        const Rewritten r = rewrite(c.statement, c.name, c.room);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 16410);
        EXPECT_EQ(r.kind, 0);
    }
}

TEST(PreparedStatements, TheColumnsValueGivesWayToAMarker) {
    struct Case {
        std::string statement, column;
        int verb, found;
        std::string value, result;
    };
    const Case cases[] = {
        {"INSERT INTO T (A, B, C) VALUES (1, 'it''s ? -- /*', 3)", "B", 1, 1, "'it''s ? -- /*'",
         "INSERT INTO T (A, B, C) VALUES (1, ?              , 3)"},
        {"INSERT INTO T (A, B) VALUES ('x,y', 2)", "A", 1, 1, "'x,y'", "INSERT INTO T (A, B) VALUES (?    , 2)"},
        {"INSERT INTO T (A, B) VALUES ('x,y', 2)", "B", 1, 1, "2", "INSERT INTO T (A, B) VALUES ('x,y', ?)"},
        {"UPDATE T SET A = 1, NAME = X'0A0B' WHERE A = 2", "NAME", 2, 1, "X'0A0B'",
         "UPDATE T SET A = 1, NAME = ?       WHERE A = 2"},
        // The second word after the column, whatever stands between.
        {"UPDATE T SET B <> 5", "B", 2, 1, ">", "UPDATE T SET B <? 5"},
        {"UPDATE T SET A = 1 WHERE B = 2", "B", 2, 1, "2", "UPDATE T SET A = 1 WHERE B = ?"},
        {"UPDATE T SET A = 1", "C", 2, 0, "", "UPDATE T SET A = 1"},
        {"INSERT INTO T (A) VALUES (1)", "C", 1, 0, "", "INSERT INTO T (A) VALUES (1)"},
        {"SELECT A FROM T WHERE A = 1", "A", 3, 0, "", "SELECT A FROM T WHERE A = 1"},
        {"DELETE FROM T WHERE A = 1", "A", 4, 0, "", "DELETE FROM T WHERE A = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement + " / " + c.column);
        const TakenOut r = take_out(c.statement, c.column);
        EXPECT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(r.verb, c.verb);
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.text, c.result);
    }
}

TEST(PreparedStatements, AValueThatCannotBeFoundIsRefused) {
    struct Case {
        std::string statement, column;
        std::size_t room;
    };
    const Case cases[] = {
        {"CREATE TABLE T (A INTEGER)", "A", 400},
        {"INSERT INTO T (A, B) SELECT 1, 2 FROM U", "B", 400},
        {"INSERT INTO T (A, B) VALUES (1)", "B", 400},
        {"UPDATE T SET A =", "A", 400},
        {"INSERT INTO T (A) VALUES (1)", "A", 20},
        {"UPDATE T SET A = 'unclosed", "A", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement + " / " + c.column);
        const TakenOut r = take_out(c.statement, c.column, c.room);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 16410);
        EXPECT_EQ(r.found, 0);
    }
}

// The rewritten statements run: their view macros are the environment's views.
class PreparedStatementsRun : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.ITEMS ($COMPID CHAR(8), A INTEGER NOT NULL, B CHAR(12));\n");
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* mode : {"I", "U"}) {
            int ier = 0;
            ASSERT_NE(dmgcvu(env8_.data(), pdqtest::pad("ITEMS", 18).data(), mode, &ier, 8, 18, 1), 1) << ier;
        }
    }
    const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)>
        dmgcvu{"PDVARVWS", "DMGCVU"};
};

TEST_P(PreparedStatementsRun, TheRewrittenStatementRunsOverTheView) {
    for (const auto& [statement, name] :
         {std::pair<std::string, std::string>{"INSERT INTO ITEMS (A, B) VALUES (1, 'it''s ? --')", "S1"},
          {"PREPARE OLD FROM UPDATE ITEMS SET B = '/* x' WHERE A = 1", "S2"}}) {
        SCOPED_TRACE(statement);
        const Rewritten r = rewrite(statement, name);
        ASSERT_EQ(r.result, 0) << r.ier;
        ASSERT_EQ(exec(r.text), 0);
        ASSERT_EQ(exec("EXECUTE " + name), 0);
        ASSERT_EQ(exec("PURGE " + name), 0);
    }
    const auto got = rows("ITEMS", {"A", "B"}, 12);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][1], "1");
    EXPECT_EQ(got[0][2], "/* x");
}

INSTANTIATE_TEST_SUITE_P(Backends, PreparedStatementsRun,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
