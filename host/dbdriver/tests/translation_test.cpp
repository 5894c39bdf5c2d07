// Dialect text to backend SQL, one row per construct.
#include <gtest/gtest.h>

#include "host/dbdriver/translate.h"

using namespace qdb::drv;

namespace {

struct Case {
    const char* dialect;
    const char* sqlite;
    const char* postgres;
};

const Case kCases[] = {
    // names: upper case, always quoted ($ would be a marker in SQLite, lower case folds in PG)
    {"SELECT $COID, c_x FROM E.T", R"(SELECT "$COID" , "C_X" FROM "E.T")", R"(SELECT "$COID" , "C_X" FROM "E"."T")"},
    // blank-padded owner . table, alias, alias.column
    {"SELECT A.$COMPID FROM ENV     .PART_LIST          A WHERE A.$COID = ?",
     R"(SELECT "A"."$COMPID" FROM "ENV.PART_LIST" "A" WHERE "A"."$COID" = ?)",
     R"(SELECT "A"."$COMPID" FROM "ENV"."PART_LIST" "A" WHERE "A"."$COID" = $1)"},
    // a column named by owner, table and name, the owner blank-padded
    {R"(SELECT K FROM E.T WHERE EXISTS (SELECT * FROM E.U WHERE K = ENV   .T."$COMPID"))",
     R"(SELECT "K" FROM "E.T" WHERE EXISTS ( SELECT * FROM "E.U" WHERE "K" = "ENV.T"."$COMPID" ))",
     R"(SELECT "K" FROM "E"."T" WHERE EXISTS ( SELECT * FROM "E"."U" WHERE "K" = "ENV"."T"."$COMPID" ))"},
    // identifiers as hexadecimal literals
    {"DELETE FROM E.T WHERE $COID = X'41420A43'", R"(DELETE FROM "E.T" WHERE "$COID" = CAST(X'41420A43' AS TEXT))",
     R"(DELETE FROM "E"."T" WHERE "$COID" = E'\x41\x42\x0A\x43')"},
    // dates, times, timestamps quoted and bare
    {"UPDATE E.T SET D = D'1999-12-31', T = T'12.30.00', S = S'2000-01-02-03.04.05.12'",
     R"(UPDATE "E.T" SET "D" = '1999-12-31' , "T" = '12.30.00' , "S" = '2000-01-02-03.04.05.120000')",
     R"(UPDATE "E"."T" SET "D" = DATE '1999-12-31' , "T" = TIME '12:30:00' , "S" = TIMESTAMP '2000-01-02 03:04:05.120000')"},
    {"UPDATE E.T SET S = 1999-12-31-12.00.00", R"(UPDATE "E.T" SET "S" = '1999-12-31-12.00.00.000000')",
     R"(UPDATE "E"."T" SET "S" = TIMESTAMP '1999-12-31 12:00:00.000000')"},
    // CURRENT values and USER
    {"INSERT INTO E.T (A, B, C) VALUES (USER, CURRENT TIMESTAMP, CURRENT DATE)",
     R"(INSERT INTO "E.T" ( "A" , "B" , "C" ) VALUES ( 'JD''O    ' , (strftime('%Y-%m-%d-%H.%M.%f','now','localtime')||'000') , date('now','localtime') ))",
     R"(INSERT INTO "E"."T" ( "A" , "B" , "C" ) VALUES ( 'JD''O    ' , LOCALTIMESTAMP , CURRENT_DATE ))"},
    // two-token operators and markers
    {"SELECT * FROM E.T WHERE A ^= 'x''y' AND B < = ? AND C||D <> ?",
     R"(SELECT * FROM "E.T" WHERE "A" <> 'x''y' AND "B" <= ? AND "C" || "D" <> ?)",
     R"(SELECT * FROM "E"."T" WHERE "A" <> 'x''y' AND "B" <= $1 AND "C" || "D" <> $2)"},
    // leading DECLARE/PREPARE clauses and the final ";" go
    {"DECLARE DBS01 CURSOR FOR SELECT A FROM E.T ;", R"(SELECT "A" FROM "E.T")", R"(SELECT "A" FROM "E"."T")"},
    {"PREPARE $QLM_DBEXEI_S FROM DELETE FROM E.T", R"(DELETE FROM "E.T")", R"(DELETE FROM "E"."T")"},
    // functions, subqueries, several tables
    {"SELECT MIN(X), Y FROM E.T A, E.U B WHERE A.K IN (SELECT K FROM E.V) AND NOT EXISTS (SELECT * FROM E.W)",
     R"(SELECT MIN ( "X" ) , "Y" FROM "E.T" "A" , "E.U" "B" WHERE "A"."K" IN ( SELECT "K" FROM "E.V" ) AND NOT EXISTS ( SELECT * FROM "E.W" ))",
     R"(SELECT MIN ( "X" ) , "Y" FROM "E"."T" "A" , "E"."U" "B" WHERE "A"."K" IN ( SELECT "K" FROM "E"."V" ) AND NOT EXISTS ( SELECT * FROM "E"."W" ))"},
    // DDL types
    {"CREATE TABLE E.T (A CHAR(8) NOT NULL, B VARCHAR(80), C LONG VARCHAR, D FLOAT, E DECIMAL(7,2), F SMALLINT, G TIMESTAMP)",
     R"(CREATE TABLE "E.T" ( "A" CHAR(8) COLLATE RTRIM NOT NULL , "B" VARCHAR(80) COLLATE RTRIM , "C" LONG VARCHAR , "D" FLOAT , "E" DECIMAL(7,2) , "F" SMALLINT CONSTRAINT "F out of range" CHECK ("F" BETWEEN -32768 AND 32767) , "G" TIMESTAMP ))",
     R"(CREATE TABLE "E"."T" ( "A" CHAR(8) NOT NULL , "B" VARCHAR(80) , "C" BYTEA , "D" DOUBLE PRECISION , "E" NUMERIC(7,2) , "F" SMALLINT , "G" TIMESTAMP ))"},
    {"CREATE UNIQUE INDEX E.X ON E.T (A, B)", R"(CREATE UNIQUE INDEX "E.X" ON "E.T" ( "A" , "B" ))",
     R"(CREATE UNIQUE INDEX "X" ON "E"."T" ( "A" , "B" ))"},
    {"CREATE VIEW E.V (A) AS SELECT DISTINCT A FROM E.T", R"(CREATE VIEW "E.V" ( "A" ) AS SELECT DISTINCT "A" FROM "E.T")",
     R"(CREATE VIEW "E"."V" ( "A" ) AS SELECT DISTINCT "A" FROM "E"."T")"},
    // a name holding a double quote stays one identifier
    {R"(SELECT "a""b" FROM E.T)", R"(SELECT "a""b" FROM "E.T")", R"(SELECT "a""b" FROM "E"."T")"},
};

TEST(Translation, EachConstructPerBackend) {
    for (const Case& c : kCases) {
        for (Dialect d : {Dialect::Sqlite, Dialect::Postgres}) {
            TranslateContext ctx{d, "JD'O"};
            Translation tr = translate(c.dialect, 1, ctx);
            EXPECT_EQ(tr.sqlcode, 0) << c.dialect;
            EXPECT_EQ(tr.sql, d == Dialect::Sqlite ? c.sqlite : c.postgres) << c.dialect;
        }
    }
}

TEST(Translation, RefusesWhatCannotBeWrittenSafely) {
    struct Bad {
        const char* text;
        int sqlcode;
        Dialect only;  // Sqlite here means both
    } bad[] = {
        {"SELECT A FROM E.T WHERE B = :LAB", -104, Dialect::Sqlite},         // labels never reach the driver
        {"SELECT A FROM E.T WHERE B = &V", -104, Dialect::Sqlite},           // nor macros
        {"SELECT X'0A0' FROM E.T", -110, Dialect::Sqlite},                   // odd number of digits
        {"SELECT X'GG' FROM E.T", -110, Dialect::Sqlite},                    // not hexadecimal digits
        {"SELECT A FROM E.T WHERE D = D'1999-12-3x'", -180, Dialect::Sqlite},
        {"SELECT A FROM E.T WHERE S = S'2000-01-02 03:04'", -180, Dialect::Sqlite},
        {"SELECT A FROM E.T WHERE C = 'unclosed", -104, Dialect::Sqlite},
        {"SELECT A FROM E.T WHERE K = X'4100'", -110, Dialect::Postgres},   // a zero byte in a text
        {"DELETE FROM E.T; DROP TABLE E.U", -104, Dialect::Sqlite},         // one statement per call
    };
    for (const Bad& b : bad) {
        for (Dialect d : {Dialect::Sqlite, Dialect::Postgres}) {
            if (b.only == Dialect::Postgres && d != Dialect::Postgres) continue;
            Translation tr = translate(b.text, 1, {d, "U"});
            EXPECT_EQ(tr.sqlcode, b.sqlcode) << b.text;
            EXPECT_TRUE(tr.sql.empty()) << b.text;
        }
    }
}

TEST(Translation, TokenStartsFollowTheText) {
    // Clauses found by token position in the dialect text are found at the moved positions.
    std::string_view text = "SELECT $COID FROM E.T WHERE $COID = ? ORDER BY $COID ;";
    Translation tr = translate(text, 1, {Dialect::Postgres, "U"});
    std::vector<Token> toks;
    int bad = 0;
    ASSERT_TRUE(lex(text, toks, bad));
    ASSERT_EQ(tr.token_start.size(), toks.size());
    for (std::size_t i = 0; i < toks.size(); ++i) {
        std::string_view src = text.substr(std::size_t(toks[i].start), std::size_t(toks[i].len));
        if (src == "WHERE" || src == "ORDER") {
            EXPECT_EQ(tr.sql.substr(std::size_t(tr.token_start[i]), src.size()), src);
        }
    }
    EXPECT_EQ(tr.token_start.back(), -1);  // the ";" is dropped
    ASSERT_EQ(tr.source_start.size(), toks.size());
    for (std::size_t i = 0; i < toks.size(); ++i) EXPECT_EQ(tr.source_start[i], toks[i].start) << i;
}

// A text translated before is translated for the user and the database asked now.
TEST(Translation, TheSameTextAgainFollowsItsUserAndDatabase) {
    const std::string_view text = "INSERT INTO E.T (A) VALUES (USER)";
    const struct {
        Dialect d;
        const char* user;
        const char* sql;
    } cases[] = {
        {Dialect::Sqlite, "ALPHA   ", R"(INSERT INTO "E.T" ( "A" ) VALUES ( 'ALPHA   ' ))"},
        {Dialect::Sqlite, "BETA    ", R"(INSERT INTO "E.T" ( "A" ) VALUES ( 'BETA    ' ))"},
        {Dialect::Postgres, "BETA    ", R"(INSERT INTO "E"."T" ( "A" ) VALUES ( 'BETA    ' ))"},
        {Dialect::Sqlite, "ALPHA   ", R"(INSERT INTO "E.T" ( "A" ) VALUES ( 'ALPHA   ' ))"},
    };
    for (const auto& c : cases) EXPECT_EQ(translate(text, 1, {c.d, c.user}).sql, c.sql) << c.user;
}

}  // namespace
