// The analysers of a statement being prepared, called on their own tokens, and the analysis and
// rewrite of an EXECUTE IMMEDIATE: what they report before the table is described; and the
// values of a prepared UPDATE of a table of stored objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/endian.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using Analyser = int (*)(const char*, const char*, const int*, const int*, const int*, const int*, char*, char*,
                         int*, void*, int*, std::size_t, std::size_t, std::size_t, std::size_t);

// A statement in a VARCHAR work area with its token table.
struct Statement {
    std::vector<char> v;
    int s[200]{}, l[200]{}, k[200]{}, n = 200;
    explicit Statement(const std::string& text) : v(2 + qdb::sql::kWorkCap, ' ') {
        host::store_be16(v.data(), std::uint16_t(text.size()));
        std::memcpy(v.data() + 2, text.data(), text.size());
        int pos = 3, stop = -1, ier = 0;
        qdb::Dbca d{};
        dbanle(v.data(), &pos, &stop, s, l, k, &n, &ier, &d, v.size(), 4);
    }
    std::string text(std::size_t n) const { return std::string(v.data() + 2, n); }
};

std::string first_param_prepared_analysis(const qdb::Dbca& d) {
    std::string p(d.dbparm.text, std::size_t(std::max<int>(0, d.dbparm.len)));
    return p.substr(0, p.find('\xFF'));
}

struct CasePreparedAnalysis {
    Analyser fn;
    std::string text;
    int dbcod;
    std::string routine, param;
    int err;
};

TEST(PreparedAnalysis, AnalysersReportUnderTheirOwnNames) {
    const std::vector<CasePreparedAnalysis> cases = {
        {dbprup, "UPDATE ( X", 311, "DBPRUP", "(", 1},
        {dbprup, "UPDATE", 310, "DBPRUP", "", 1},
        {dbprdl, "DELETE O.T WHERE", 311, "DBPRDL", "O", 1},
        {dbpris, "INSERT O", 311, "DBPRIS", "O", 1},
        {dbpris, "INSERT INTO OWNERLONG9.T (A, B) VALUES (1, 2)", 327, "DBPRIS", "   8", 2},
        {dbprup, "UPDATE O.\"" + std::string(19, 'T') + "\" SET A = 1", 327, "DBPRUP", "  18", 2},
    };
    for (const CasePreparedAnalysis& c : cases) {
        SCOPED_TRACE(c.text);
        Statement st(c.text);
        qdb::sql::main_dbca() = qdb::Dbca{};
        qdb::sql::IdRecord rec;
        std::memset(&rec, 'Z', sizeof rec);
        char owner[8], table[18];
        int stored = 7, err = -1;
        c.fn("S", st.v.data(), &st.n, st.k, st.s, st.l, owner, table, &stored, &rec, &err, 1, st.v.size(), 8, 18);
        const qdb::Dbca& m = qdb::sql::main_dbca();
        EXPECT_EQ(m.dbcod, c.dbcod);
        EXPECT_EQ(std::string(m.dbrtn, 8), qdb::fixed(c.routine, 8));
        EXPECT_EQ(first_param_prepared_analysis(m), c.param);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(stored, 0);
        // The identifier record starts blank for every analysis.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec), sizeof rec), std::string(sizeof rec, ' '));
    }
    qdb::sql::main_dbca() = qdb::Dbca{};
}

TEST(PreparedAnalysis, OtherStatementsAreLeftAsTheyStand) {
    Statement st("GRANT ( ;");
    qdb::sql::main_dbca() = qdb::Dbca{};
    char owner[8], table[18];
    std::memset(owner, 'O', 8);
    std::memset(table, 'T', 18);
    qdb::sql::IdRecord rec;
    std::memset(&rec, 'Z', sizeof rec);
    int stored = 0, err = 5;
    dbprxx("S", st.v.data(), &st.n, st.k, st.s, st.l, owner, table, &stored, &rec, &err, 1, st.v.size(), 8, 18);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(qdb::sql::main_dbca().dbcod, 0);
    EXPECT_EQ(std::string(owner, 8), std::string(8, 'O'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec), sizeof rec), std::string(sizeof rec, 'Z'));
}

// DBEIAN reads the statement's token table.
void load_tokens(const Statement& st) {
    auto& t = qdb::sql::sa().tokens;
    t.count = st.n;
    for (int i = 0; i < st.n; ++i) t.kind[i] = st.k[i], t.start[i] = st.s[i], t.len[i] = st.l[i];
}

TEST(ExecuteImmediate, AnalysisWantsExecuteImmediate) {
    for (const auto& [text, param] : std::vector<std::pair<std::string, std::string>>{
             {"EXECUTE PREPARE X FROM GRANT ;", "PREPARE"}, {"PREPARE IMMEDIATE GRANT ;", "PREPARE"}}) {
        SCOPED_TRACE(text);
        Statement st(text);
        load_tokens(st);
        qdb::sql::main_dbca() = qdb::Dbca{};
        qdb::sql::ImmediateResults r{};
        dbeian(st.v.data(), &r);
        EXPECT_EQ(qdb::sql::main_dbca().dbcod, 311);
        EXPECT_EQ(std::string(qdb::sql::main_dbca().dbrtn, 8), "DBEIAN  ");
        EXPECT_EQ(first_param_prepared_analysis(qdb::sql::main_dbca()), param);
        // Nothing runs after a failed analysis.
        int answer = 9;
        dbeiex(st.v.data(), &r, &answer);
        EXPECT_EQ(answer, 0);
        answer = 9;
        dbeiec(st.v.data(), &r, &answer);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(qdb::sql::main_dbca().dbcod, 311);
    }
    qdb::sql::main_dbca() = qdb::Dbca{};
}

TEST(ExecuteImmediate, RewriteNamesTheReservedStatementOfTheCaller) {
    for (const auto& [module, reserved] : std::vector<std::pair<std::string, std::string>>{
             {"", "$QLM_DBEXEI_S"}, {"CORPROG", "$QLM_DBECEI_S"}}) {
        SCOPED_TRACE(reserved);
        qdb::put_fixed(qdb::areas().module_name, 8, module);
        Statement st("EXECUTE IMMEDIATE GRANT ALL ;");
        load_tokens(st);
        qdb::sql::main_dbca() = qdb::Dbca{};
        qdb::sql::ImmediateResults r{};
        dbeian(st.v.data(), &r);
        EXPECT_EQ(qdb::sql::main_dbca().dbcod, 0);
        EXPECT_EQ(std::string(r.name, 18), qdb::fixed(reserved, 18));
        EXPECT_EQ(r.optype, 'X');
        EXPECT_NE(r.prepared, 0);
        // The statement to prepare keeps its place; what came before it is blank.
        EXPECT_EQ(st.text(29), std::string(18, ' ') + "GRANT ALL ;");
    }
    qdb::put_fixed(qdb::areas().module_name, 8, "");
}

// A table of stored objects, so that its statements are analysed to the end.
class PreparedStored : public qdbtest::Connected {
protected:
    void SetUp() override {
        QDB_CONNECT(
            "CREATE TABLE &ENV.ITEMS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME CHAR(12), N INTEGER);\n"
            "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO)\n"
            "  VALUES ('&ENV', 'ITEMS', 'CATITEMS', '00000000', 'CO_COMPONENT', NULL, 1);\n");
    }
};

// The token after "=" always belongs to the value, whatever it is.
TEST_P(PreparedStored, AnUpdateValueTakesTheTokenAfterItsEqualSign) {
    struct CasePreparedAnalysis {
        std::string set;
        int summary, detail;
    };
    const CasePreparedAnalysis cases[] = {
        {"N = 5", 0, 0},
        {"N = WHERE $COID = 'OBJ00001' AND $COMPID = '00000000'", 10, 310},
        {"N = , S_NAME = ? WHERE $COID = ? AND $COMPID = '00000000'", 10, 360},
    };
    for (const CasePreparedAnalysis& c : cases) {
        const std::string text = "PREPARE UPD FROM UPDATE " + t("ITEMS") + " SET " + c.set +
                                 (c.summary == 0 ? " WHERE $COID = ? AND $COMPID = '00000000'" : "") + ";";
        SCOPED_TRACE(text);
        EXPECT_EQ(run(text), c.summary) << first_param_prepared_analysis(detail);
        EXPECT_EQ(detail.dbcod, c.detail);
        if (c.detail != 0) {
            EXPECT_EQ(std::string(detail.dbrtn, 8), "DBPRUP  ");
        } else {
            EXPECT_EQ(run("PURGE UPD;"), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PreparedStored,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres), qdbtest::dialect_name);

}  // namespace
