// Stored rows extracted into a data stream by a command stream the toolkit writes, on SQLite and
// PostgreSQL: the command text, the stream's label, the refused requests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/written_stream.h"

namespace {

using pdqtest::pad;
using qdb::Dbca;

const host::Bound<decltype(dmdsxs)> dsxs{"PDSTREAM", "DMDSXS"};
const host::Bound<decltype(dmdsxs2)> dsxs2{"PDSTREAM", "DMDSXS2"};
using pdstest::dblabr;

const std::string kStreamDataStreamExtraction = pad(":XSTREAM", 19);

class Extraction : public pdqtest::HostSession {
  protected:
    void SetUp() override {
        // Both tables are components of one component type, so that the front end runs the
        // selections of the text it is given.
        std::string schema =
            "CREATE TABLE &ENV.NOTES ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_TEXT "
            "CHAR(27));\n"
            "CREATE TABLE &ENV.PARTS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME "
            "CHAR(27));\n";
        int seq = 0;
        for (const std::string t : {"NOTES", "PARTS"}) {
            const std::string comp = t.substr(0, 4) + "COMP", n = std::to_string(++seq);
            schema += "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) "
                      "VALUES ('&ENV', '" + t + "', 'OBJTYPE1', '" + comp + "', '" + t + "', NULL, " + n + ");\n"
                      "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, "
                      "$PARAM, $SEQNO) VALUES ('OBJTYPE1', 'OBJTYPE1', '" + comp + "', '&ENV', '" + t +
                      "', 'CO_COMPONENT', NULL, " + n + ");\n"
                      "INSERT INTO &ENV." + t + " VALUES ('OBJ1', '" + comp + "', 'row of " + t + "');\n";
        }
        open(schema);
        pdtest::clear_taps();
        // The text the front end is given, read back from its label when the stream is declared.
        pdtest::tap("dbxdec").outcome = [this](std::string_view, const Dbca*, const Dbca*) {
            Dbca ca{};
            host::A32 a = 0;
            int len = 0;
            dblabr(":READ_DATA_STREAM  ", &a, &len, &ca, 19);
            text_ = ca.dbcod == 0
                        ? std::string(static_cast<const char*>(host::ptr(a)), std::size_t(len))
                        : "?";
        };
    }
    void TearDown() override {
        pdtest::clear_taps();
        int ier = 0;
        pdstest::dmlbde(kStreamDataStreamExtraction.data(), &ier, 19);
        HostSession::TearDown();
    }
    bool stream_label(int* length = nullptr) {
        int len = 0, address = 0, ier = 0;
        char kind[57];
        const bool there = pdstest::dmlbre(kStreamDataStreamExtraction.data(), &len, kind, &address,
                                           &ier, 19, 57) == 0;
        if (length) *length = len;
        return there;
    }
    std::string table(const std::string& name) { return pad(env_ + "." + name, 27); }
    int two(const std::string& first_clause, int first_len, int* ier) {
        std::string c1 = pad(first_clause, 1000), c2(1000, 'Z');
        const int second_len = 0;
        return dsxs2(kStreamDataStreamExtraction.data(), table("NOTES").data(),
                     table("PARTS").data(), &first_len, c1.data(), &second_len, c2.data(), ier, 19,
                     27, 27, 1000, 1000);
    }
    std::string text_;
};

TEST_P(Extraction, TheCommandTextOfTwoTablesWithTheDefaultOptions) {
    int ier = -1;
    ASSERT_EQ(two("", 0, &ier), 0) << ier;
    const std::string notes = table("NOTES"), parts = table("PARTS");
    const std::string expected =
        " " + pad(" ASSIGN '" + kStreamDataStreamExtraction + "' TO $CUROUTSTREAM ;", 80) +
        pad(" ASSIGN '" + notes + "' TO \"$VS_" + notes + "\" ; ", 80) +
        pad(" ASSIGN '" + parts + "' TO \"$VS_" + parts + "\" ; ", 80) +
        pad(" SET CUROUTSTREAM_CURSOR (NEW   ) ;  SET EXTRACT_COMPONENTS (YES) ;  SET "
            "IF_SELECT_FAILS (NEXT_COMM) ; "
            " SET PROCESS_COMPONENTS (SELECTED) ;  SET PROCESS_LONG_FIELDS (NO ) ; ",
            173) +
        " SELECT * FROM " + notes + "  ;" + " SELECT * FROM " + parts + "  ;" + ";";
    EXPECT_EQ(text_.size(), 505u);
    EXPECT_EQ(text_, expected);
    // The stream is a label of its own, kept after the call; the run's label is gone.
    EXPECT_TRUE(stream_label());
    Dbca ca{};
    host::A32 a = 0;
    int len = 0;
    dblabr(":READ_DATA_STREAM  ", &a, &len, &ca, 19);
    EXPECT_NE(ca.dbcod, 0);
}

TEST_P(Extraction, WhereClausesAndOptionCodesShapeTheText) {
    struct Case {
        std::string clause;
        int len;
        std::string selection;
    };
    const Case cases[] = {
        {"$COID = 'OBJ1'", 1000, " WHERE $COID = 'OBJ1' ;"},
        {"    ", 1000, " ;"},         // a blank clause adds no WHERE
        {"$COID = 'OBJ1'", 0, " ;"},  // a length of 0 leaves the clause unread
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clause + "/" + std::to_string(c.len));
        int ier = -1;
        ASSERT_EQ(two(c.clause, c.len, &ier), 0) << ier;
        const std::string first = " SELECT * FROM " + table("NOTES") + " " + c.selection;
        EXPECT_NE(text_.find(first + " SELECT * FROM " + table("PARTS")), std::string::npos)
            << text_;
    }
    // Code 2 of each option: the second choice. The front end refuses long fields without the
    // components, so those two second choices are given in turn.
    const int two_code = 2, one = 1, count = 1;
    const std::string t = table("NOTES"), clause(40, ' ');
    int ier = -1;
    ASSERT_EQ(dsxs(kStreamDataStreamExtraction.data(), &two_code, &two_code, &one, &one, &count,
                   t.data(), clause.data(), &ier, 19, 27, 40),
              0)
        << ier;
    EXPECT_NE(text_.find(" SET CUROUTSTREAM_CURSOR (APPEND) ;  SET EXTRACT_COMPONENTS (NO ) ; "),
              std::string::npos)
        << text_;
    EXPECT_NE(text_.find(" SET PROCESS_LONG_FIELDS (NO ) ; "), std::string::npos) << text_;
    ASSERT_EQ(dsxs(kStreamDataStreamExtraction.data(), &one, &one, &one, &two_code, &count,
                   t.data(), clause.data(), &ier, 19, 27, 40),
              0)
        << ier;
    EXPECT_NE(text_.find(" SET CUROUTSTREAM_CURSOR (NEW   ) ;  SET EXTRACT_COMPONENTS (YES) ; "),
              std::string::npos)
        << text_;
    EXPECT_NE(text_.find(" SET PROCESS_LONG_FIELDS (YES) ; "), std::string::npos) << text_;
}

TEST_P(Extraction, RefusedRequestsLeaveNoLabel) {
    struct Case {
        const char* what;
        int count, code;
        std::string first;
        std::string clause;
        int ier;
    };
    const Case cases[] = {
        {"101 tables", 101, 1, "NOTES", "", 16451},
        {"code 3", 1, 3, "NOTES", "", 16450},
        {"code 0", 1, 0, "NOTES", "", 16450},
        {"quote in a table name", 1, 1, "NOTES' ; DELETE", "", 16410},
        {"clause ending the command", 1, 1, "NOTES", "1=1 ; SELECT * FROM X", 16410},
        {"clause with an open quote", 1, 1, "NOTES", "S_TEXT = 'x", 16410},
        // The front end reads "/*" as a comment and the byte after a lone "/" as neither quote
        // nor end: the quote that seems to hold the ";;" does not.
        {"comment hiding a quote", 1, 1, "NOTES", "1=1 /*'*/ ;; DELETE FROM X ;; '", 16410},
        {"slash hiding a quote", 1, 1, "NOTES", "1=1 /' ;; DELETE FROM X ;; '", 16410},
        // A trace directive is blanked out of the command and takes its last selection along.
        {"trace directive", 1, 1, "NOTES", "$COID = 'A' set trace ( 0 )", 16410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string tables, clauses;
        for (int i = 0; i < c.count; ++i) {
            tables += table(c.first);
            clauses += pad(c.clause, 64);
        }
        const int one = 1;
        int ier = 0;
        pdtest::tap("dblabw").texts.clear();
        EXPECT_EQ(dsxs(kStreamDataStreamExtraction.data(), &c.code, &one, &one, &one, &c.count,
                       tables.data(), clauses.data(), &ier, 19, 27, 64),
                  1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_FALSE(stream_label());
        EXPECT_TRUE(pdtest::tap("dblabw").texts.empty());
    }
}

TEST_P(Extraction, AllComponentsWithoutTablesHasNoFirstNameToSplit) {
    // No table at all: nothing to read the first name from.
    const std::vector<char> none(1, 'X');
    const int one = 1, two = 2, count = 0;
    int ier = 0;
    EXPECT_EQ(dsxs(kStreamDataStreamExtraction.data(), &one, &one, &two, &one, &count, none.data(),
                   none.data(), &ier, 19, 27, 1),
              1);
    EXPECT_EQ(ier, 16410);
    EXPECT_FALSE(stream_label());
}

TEST_P(Extraction, AnExistingStreamLabelIsNotResized) {
    // What the rows take, in a stream label the run makes itself.
    int ier = 0;
    ASSERT_EQ(two("", 0, &ier), 0) << ier;
    int fitted = 0;
    ASSERT_TRUE(stream_label(&fitted));
    ASSERT_GT(fitted, 10);
    ASSERT_EQ(pdtest::tap("dbxexe").texts.size(), 1u);
    pdstest::dmlbde(kStreamDataStreamExtraction.data(), &ier, 19);
    pdtest::clear_taps();

    // A label too small for them is used as it is: the front end finds it too small once, the
    // run grows it and cuts it back to the same fit.
    const int length = fitted / 2;
    ASSERT_EQ(pdstest::dmlbal(kStreamDataStreamExtraction.data(), &length,
                              pad("DSTREAM", 57).data(), &ier, 19, 57),
              0);
    ASSERT_EQ(two("", 0, &ier), 0) << ier;
    int now = 0;
    ASSERT_TRUE(stream_label(&now));
    EXPECT_EQ(now, fitted);
    EXPECT_EQ(pdtest::tap("dbxexe").texts.size(), 2u);
    EXPECT_EQ(pdtest::tap("dblabw").texts.front().substr(0, 8), ":XSTREAM");
}

// The front end runs the text: the selected object's rows land in the memory stream, fitted to
// them.
class ExtractionRun : public pdqtest::HostSession {
  protected:
    void SetUp() override {
        pdtest::clear_taps();
        open(
            "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) "
            "VALUES "
            "('&ENV', 'PART_LIST', 'OBJTYPE1', 'COMPPART', 'PART_LIST', NULL, 1);\n"
            "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, "
            "$PARAM, $SEQNO) "
            "VALUES ('OBJTYPE1', 'OBJTYPE1', 'COMPPART', '&ENV', 'PART_LIST', 'CO_COMPONENT', "
            "NULL, 1);\n");
        if (IsSkipped() || HasFatalFailure()) return;
        for (auto [coid, number] : {std::pair{"OBJECT01", "WHEEL-7"}, {"OBJECT02", "it''s 100%"}})
            ASSERT_EQ(exec("INSERT INTO " + env_ +
                           ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES ('" +
                           std::string(coid) + "', 'PART0001', '" + number + "')"),
                      0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        int ier = 0;
        pdstest::dmlbde(kStreamDataStreamExtraction.data(), &ier, 19);
        HostSession::TearDown();
    }
};

TEST_P(ExtractionRun, TheSelectedObjectsRowsAreWrittenIntoTheMemoryStream) {
    const std::string t = pad(env_ + ".PART_LIST", 27), clause = pad("$COID = 'OBJECT01'", 100);
    const int one = 1, count = 1;
    int ier = -1;
    ASSERT_EQ(dsxs(kStreamDataStreamExtraction.data(), &one, &one, &one, &one, &count, t.data(),
                   clause.data(), &ier, 19, 27, 100),
              0)
        << ier;
    int len = 0, address = 0;
    char kind[57];
    ASSERT_EQ(
        pdstest::dmlbre(kStreamDataStreamExtraction.data(), &len, kind, &address, &ier, 19, 57), 0);
    const std::string area(static_cast<const char*>(host::ptr(host::A32(address))),
                           std::size_t(len));
    EXPECT_NE(area.find("WHEEL-7"), std::string::npos);
    EXPECT_EQ(area.find("100%"), std::string::npos);
    // Fitted: the last written byte is 11 from the end.
    EXPECT_EQ(area.find_last_not_of(' ') + 11, area.size());
}

INSTANTIATE_TEST_SUITE_P(Backends, ExtractionRun,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, Extraction,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
