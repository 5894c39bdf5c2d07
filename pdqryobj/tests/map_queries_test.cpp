// The keyword, project and model maps and the detail type, on a real database (SQLite, and
// PostgreSQL beside the private server of scripts/pg).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmevkw)> evkw{"PDQRYOBJ", "DMEVKW"};
const host::Bound<decltype(dmermd)> ermd{"PDQRYOBJ", "DMERMD"};
const host::Bound<decltype(dmebrt)> ebrt{"PDQRYOBJ", "DMEBRT"};
using pdsql::dmgcvu;

const std::string kModelMapQueries = "MODEL001", kComp = "COMP0001";

// A cursor statement of the module fails: the database refuses the cursor's query (known by a
// text only it holds) where the statement reaches the database, and a close or a purge meets the
// cursor already closed or purged under it. nth counts the statements that begin alike. Gives the
// code the front end reports.
int ended_under = 0;  // the closes and purges run ahead of the module's own
// Arms one failure and returns the code the next call should report; failed_once has to follow
// that call to confirm and disarm it. For a CLOSE or PURGE, nth picks the occurrence. For the
// other statements nth is not read, and the query text alone picks the read that is refused, as
// with MAP_KWD and MAP_PRJ, which share the cursor CURS3.
int fail(std::string_view statement, std::string_view query, int nth = 1) {
    using qdb::drv::Step;
    ended_under = 0;
    if (statement.starts_with("CLOSE") || statement.starts_with("PURGE")) {
        // seen lives in the mutable closure and rises only for texts with the right beginning,
        // since the prefix test comes first. With CLOSE CURS3 and nth 2, the first close makes
        // seen 1 and passes, the second makes it 2 and is run early, and later ones go past 2 and
        // pass.
        pdtest::tap("dbexec").before = [statement = std::string(statement), nth, seen = 0](std::string_view s) mutable {
            if (!s.starts_with(statement) || ++seen != nth) return;
            ++ended_under;
            // The early run gets its own control areas, so the module's areas hold only what its
            // own statement reports.
            qdb::Dbca a{}, d{};
            const std::string first(s);
            pdqtest::layer_exec(first.data(), &a, &d, first.size());
        };
        return statement.starts_with("CLOSE") ? 948 : 944;
    }
    qdb::drv::Refusal r;
    r.match = std::string(query);
    r.step = statement.starts_with("DECLARE") ? Step::Prepare : statement.starts_with("OPEN") ? Step::Run : Step::Fetch;
    // One refusal only, so the follow-up call with the same query goes through.
    r.times = 1;
    qdb::drv::refuse_statements(r);
    return 410;
}
// Whether the failure set up happened, and none is left for the next call.
bool failed_once() {
    // Both counts are taken and reset before they are compared, so a failure that was not met
    // cannot leak into the next case. A refused OPEN gives 1 + 0 and an early CLOSE 0 + 1; a sum
    // of 0 means the call did not reach the statement.
    const int refused = qdb::drv::refuse_none();
    pdtest::clear_taps();
    const int ended = std::exchange(ended_under, 0);
    return refused + ended == 1;
}

// The starting values match no expected outcome, so an output the routine leaves unset shows in
// the comparison.
struct Keyword {
    int result = -1, ier = -1;
    char found = '?';
    std::string text;
};
struct Model {
    int result = -1, ier = -1;
    std::string file, member;
};

class MapQueries : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        open("CREATE TABLE &ENV.MAP_KWD (S_CONAME CHAR(27), S_COMPNAME CHAR(18), S_COLUMN CHAR(18), "
             "C_TYPE SMALLINT);\n"
             "CREATE TABLE &ENV.MAP_PRJ (S_CONAME CHAR(27), S_COMPNAME CHAR(18), S_COLUMN CHAR(18), "
             "C_ATTRIBUTE INTEGER, C_TYPE SMALLINT);\n"
             "CREATE TABLE &ENV.MAP_MOD (S_CONAME CHAR(27), S_COID_REF CHAR(8), S_COMPID_REF CHAR(8), "
             "C_FILE VARCHAR(254), C_MEMBER VARCHAR(80));\n"
             "CREATE TABLE &ENV.VELKA_DETAIL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, C_TYPE CHAR(1));\n");
        // A skip or fatal failure inside open only returns from open itself; without this check
        // the inserts would run without their tables.
        if (IsSkipped() || HasFatalFailure()) return;
        // The members are pieces of SQL, not values: "NULL" becomes a real null, and O''BJ is
        // stored as O'BJ.
        struct Map {
            const char* coname;
            const char* column;
            const char* kwd;  // C_TYPE of the keyword map, nullptr: no row
            const char* attribute;
            const char* prj;  // C_TYPE of the project map, nullptr: no row
        };
        // COL1 to COL4 agree in both maps. COLK has no project row, COLX has types 2 and 3, COL5 a
        // type past 4, COLN nulls on both sides, and COLU attribute 99, which gets no text below.
        // The last row repeats COL1 under a name with a quote in it.
        for (const Map& m : {Map{"OBJ", "COL1", "1", "11", "1"}, Map{"OBJ", "COL2", "2", "22", "2"},
                             Map{"OBJ", "COL3", "3", "33", "3"}, Map{"OBJ", "COL4", "4", "44", "4"},
                             Map{"OBJ", "COLK", "1", nullptr, nullptr}, Map{"OBJ", "COLX", "2", "22", "3"},
                             Map{"OBJ", "COL5", "5", "55", "5"}, Map{"OBJ", "COLN", "NULL", "11", "NULL"},
                             Map{"OBJ", "COLU", "1", "99", "1"}, Map{"O''BJ", "COL1", "1", "11", "1"}}) {
            const std::string key = std::string("'") + m.coname + "', 'COMP', '" + m.column + "'";
            if (m.kwd) {
                ASSERT_EQ(exec("INSERT INTO " + env_ + ".MAP_KWD (S_CONAME, S_COMPNAME, S_COLUMN, C_TYPE) VALUES (" +
                               key + ", " + m.kwd + ")"),
                          0);
            }
            if (m.prj) {
                ASSERT_EQ(exec("INSERT INTO " + env_ +
                               ".MAP_PRJ (S_CONAME, S_COMPNAME, S_COLUMN, C_ATTRIBUTE, C_TYPE) VALUES (" + key + ", " +
                               m.attribute + ", " + m.prj + ")"),
                          0);
            }
        }
        // Two rows share the MODELS key and the same identifiers, so the model test can tell which
        // of them is returned.
        for (const char* row : {"'MODELS', 'FILE.A', 'MEMBER.A'", "'MODELS', 'FILE.B', 'MEMBER.B'",
                                "'O''M', 'FILE.Q', 'MEMBER.Q'"})
            ASSERT_EQ(exec("INSERT INTO " + env_ +
                           ".MAP_MOD (S_CONAME, C_FILE, C_MEMBER, S_COID_REF, S_COMPID_REF) "
                           "VALUES (" +
                           row + ", '" + kModelMapQueries + "', '" + kComp + "')"),
                      0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_DETAIL ($COID, $COMPID, C_TYPE) VALUES ('" +
                       kModelMapQueries + "', '" + kComp + "', 'S')"),
                  0);
        // NULLTYPE is a full eight-character key whose row exists with a null type, a case apart
        // from a key with no row.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_DETAIL ($COID, $COMPID, C_TYPE) VALUES ('" +
                       kModelMapQueries + "', 'NULLTYPE', NULL)"),
                  0);
        // Committed so that a rollback during a failing call cannot take the test rows away.
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        // Type t is paired with attribute 11 * t, as in the project rows: type 3 with attribute 33
        // gives KEYWORD3. Nothing is set for type 5 or for attribute 99.
        for (int t = 1; t <= 4; ++t) host::dm::set_attribute_text(t, 11 * t, "KEYWORD" + std::to_string(t));
        home_ = host::dmdict::current();
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        pdqtest::HostSession::TearDown();
    }

    // Names are blank-padded to their column widths of 27, 18 and 18, and the same numbers follow
    // as lengths at the end of the call. restored is false only where a test makes the restore
    // itself fail, since the dictionary check would then not hold.
    Keyword keyword(const std::string& coname, const std::string& column, bool restored = true) {
        Keyword k;
        char text[16];
        // Question marks tell an untouched buffer from one the routine has blanked. Nothing
        // terminates the text, so it is copied by size.
        std::memset(text, '?', sizeof text);
        const std::string co = pad(coname, 27), comp = pad("COMP", 18), col = pad(column, 18);
        k.result = evkw(co.data(), comp.data(), col.data(), text, &k.found, pair_, &k.ier, 27, 18, 18, sizeof text);
        k.text = std::string(text, sizeof text);
        if (restored) expect_home();
        return k;
    }
    Model model(const std::string& coname, const std::string& coid = kModelMapQueries) {
        Model m;
        m.file = std::string(254, '?');
        // The buffer goes in with the model's name, which a lookup without a row puts in the error
        // area, and comes back with the member from the map on success.
        m.member = pad("THE MODEL", 80);
        const std::string co = pad(coname, 27);
        m.result = ermd(co.data(), coid.data(), kComp.data(), m.file.data(), m.member.data(), pair_, &m.ier, 27, 8, 8,
                        254, 80);
        expect_home();
        return m;
    }
    // The dictionary entry of the caller is current again, with no declaration left over.
    void expect_home() {
        EXPECT_EQ(host::dmdict::current(), home_);
        EXPECT_EQ(host::dmdict::declarations(), 0);
    }
    int detail_code() const { return int(host::load_be32(pair_ + 8)); }

    std::string home_;
};

TEST_P(MapQueries, TheKeywordTextOfAColumnComesFromTheTypeBothMapsGive) {
    struct Case {
        const char* coname;
        const char* column;
        int result, ier;
        bool found;
        std::string text;
    };
    // No match is result 0 with found 0 and sixteen blanks, neither an error nor the buffer's old
    // contents.
    const std::string blank(16, ' ');
    const Case cases[] = {
        {"OBJ", "COL1", 0, 0, true, pad("KEYWORD1", 16)},
        {"OBJ", "COL2", 0, 0, true, pad("KEYWORD2", 16)},
        {"OBJ", "COL3", 0, 0, true, pad("KEYWORD3", 16)},
        {"OBJ", "COL4", 0, 0, true, pad("KEYWORD4", 16)},
        {"O'BJ", "COL1", 0, 0, true, pad("KEYWORD1", 16)},
        // In the keyword map only; two types; a type without an attribute service; no types.
        {"OBJ", "COLK", 0, 0, false, blank},
        {"OBJ", "COLX", 0, 0, false, blank},
        {"OBJ", "COL5", 0, 0, false, blank},
        {"OBJ", "COLN", 0, 0, false, blank},
        // Keys are values: no wildcard, no quote of the statement.
        {"OBJ", "COL%", 0, 0, false, blank},
        {"OBJ'", "COL1", 0, 0, false, blank},
        {"NOSUCH", "COL1", 0, 0, false, blank},
        // An attribute the service does not know.
        {"OBJ", "COLU", 1, host::dm::kNoAttribute, false, blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.coname) + " " + c.column);
        const Keyword k = keyword(c.coname, c.column);
        EXPECT_EQ(k.result, c.result);
        EXPECT_EQ(k.ier, c.ier);
        EXPECT_EQ(k.found, c.found ? 1 : 0);
        EXPECT_EQ(k.text, c.text);
    }
}

TEST_P(MapQueries, FailuresOfTheKeywordReadCloseItsCursorAndKeepTheCallersPair) {
    struct Case {
        const char* statement;
        int nth;
    };
    // Both reads use the same cursor name: nth 1 is the keyword map's, nth 2 the project map's.
    // SQLDOUT is no statement but a descriptor label that finds no room.
    for (const Case& c : {Case{"DECLARE CURS3", 1}, Case{"OPEN CURS3", 1}, Case{"FETCH CURS3", 1},
                          Case{"CLOSE CURS3", 1}, Case{"DECLARE CURS3", 2}, Case{"FETCH CURS3", 2},
                          Case{"CLOSE CURS3", 2}, Case{"PURGE CURS3", 2}, Case{"SQLDOUT", 1}}) {
        SCOPED_TRACE(std::string(c.statement) + " " + std::to_string(c.nth));
        const std::string_view st(c.statement);
        int code = 0;
        std::vector<std::string> fillers;
        if (st.starts_with("SQLD")) {
            // The label table has room for the module's first label, which an earlier read left
            // defined, and none for its second.
            pdqtest::dmlabd("SQLDOUT", pair_, 7);
            qdbtest::Da area(1);
            const int len = int(qdb::sqlda_size(1));
            // Fillers are registered until the table refuses one, which ends the loop. The bound
            // of 1000 turns a table that does not fill up into a test failure instead of an
            // endless loop.
            for (int i = 0;; ++i) {
                ASSERT_LT(i, 1000);
                std::string name = pad("FILL" + std::to_string(i), 18);
                if (pdqtest::dmlabw("DESCRIPTOR", name.data(), area.get(), &len, pair_, 10, 18, std::size_t(len)))
                    break;
                fillers.push_back(std::move(name));
            }
            code = 855;
        } else {
            code = fail(st, c.nth == 1 ? "MAP_KWD" : "MAP_PRJ", c.nth);
        }
        const Keyword k = keyword("OBJ", "COL1");
        // Read before the fillers are dropped, because dmlabd is handed the same pair_ and could
        // overwrite the code.
        const int detail = detail_code();
        for (const std::string& name : fillers) pdqtest::dmlabd(name.data(), pair_, 18);
        // Fillers exist only in the label case, where fail was not called and failed_once would
        // count 0.
        if (fillers.empty()) {
            EXPECT_TRUE(failed_once());
        }
        EXPECT_EQ(k.result, 1);
        EXPECT_EQ(k.ier, code);
        // The text was found before the last statements failed.
        EXPECT_EQ(k.found, c.nth == 2 && !st.starts_with("DECLARE") && !st.starts_with("FETCH") ? 1 : 0);
        EXPECT_EQ(detail, code);
        EXPECT_EQ(keyword("OBJ", "COL1").found, 1);
    }
    // The dictionary refuses the entry: nothing runs; the view or the restore fails.
    for (const char* routine : {"DMCCEV", "DMQDI1", "DMCREV"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 777);
        // Empties the recorded texts, so the check for DMCCEV sees only this call's statements.
        pdtest::clear_taps();
        const bool restore = std::string_view(routine) == "DMCREV";
        const Keyword k = keyword("OBJ", "COL1", !restore);
        // Has to come before the dmcrev below, or that cleanup would be refused as well.
        host::journal::reset();
        EXPECT_EQ(k.result, 1);
        EXPECT_EQ(k.ier, 777);
        // The refused restore leaves the declaration in force.
        if (restore) {
            EXPECT_EQ(host::dmdict::declarations(), 1);
            const int one = 1;
            int e = 0;
            dmcrev(&one, &e);
        }
        if (std::string_view(routine) == "DMCCEV") {
            EXPECT_TRUE(pdtest::tap("dbexec").texts.empty());
        }
        EXPECT_EQ(keyword("OBJ", "COL1").found, 1);
    }
}

TEST_P(MapQueries, TheModelMapGivesTheFirstRowOrReportsTheModel) {
    const Model first = model("MODELS");
    ASSERT_EQ(first.result, 0) << first.ier;
    EXPECT_EQ(first.ier, 0);
    EXPECT_EQ(first.file, pad("FILE.A", 254));
    EXPECT_EQ(first.member, pad("MEMBER.A", 80));
    const Model quoted = model("O'M");
    ASSERT_EQ(quoted.result, 0) << quoted.ier;
    EXPECT_EQ(quoted.member, pad("MEMBER.Q", 80));
    // MODEL% would find the MODELS rows if the key were used as a pattern. Both calls finish
    // before the loop body starts, so the error area read in either pass is the one the second
    // call left.
    for (const Model& none : {model("MODEL%"), model("MODELS", "NOSUCH00")}) {
        EXPECT_EQ(none.result, 1);
        EXPECT_EQ(none.ier, 30381);
        EXPECT_EQ(none.file, std::string(254, '?'));
        EXPECT_EQ(host::gmacer().int_at(host::gm::kTextCount), 1);
        EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 80), pad("THE MODEL", 80));
    }
    for (const char* statement : {"DECLARE CURS4", "OPEN CURS4", "FETCH CURS4", "CLOSE CURS4", "PURGE CURS4"}) {
        SCOPED_TRACE(statement);
        const int code = fail(statement, "MAP_MOD");
        const Model m = model("MODELS");
        EXPECT_TRUE(failed_once());
        EXPECT_EQ(m.result, 1);
        EXPECT_EQ(m.ier, code);
        // This holds for a failing CLOSE or PURGE too, when the row has been fetched already: the
        // member reaches the caller only once the cursor is gone.
        EXPECT_EQ(m.member, pad("THE MODEL", 80));
        EXPECT_EQ(model("MODELS").result, 0);
    }
}

TEST_P(MapQueries, TheDetailTypeComesThroughTheViewTheEnvironmentDefined) {
    const auto type = [&](const std::string& compid, int* ier) {
        char t = '?';
        // The braces run the call before t is copied into the pair, so second holds what the
        // routine wrote.
        return std::pair{ebrt(kModelMapQueries.data(), compid.data(), &t, pair_, ier, 8, 8, 1), t};
    };
    int ier = -1;
    // Without the view macro the statement cannot be run.
    EXPECT_EQ(type(kComp, &ier).first, 1);
    EXPECT_NE(ier, 0);
    // Defining the view is what lets the key that has just failed succeed in the cases below.
    ASSERT_LT(dmgcvu(env8_.data(), pad("VELKA_DETAIL", 18).data(), "S", &ier, 8, 18, 1), 1);
    struct Case {
        std::string compid;
        int result;
        char type;
    };
    // A null type is a found row and comes back as a blank with result 0; a missing row is a
    // failure and leaves the '?' in place.
    for (const Case& c : {Case{kComp, 0, 'S'}, Case{"NULLTYPE", 0, ' '}, Case{"NOSUCH00", 1, '?'}}) {
        SCOPED_TRACE(c.compid);
        const auto [result, t] = type(c.compid, &ier);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(t, c.type);
        if (c.result == 0) {
            EXPECT_EQ(ier, 0);
        } else {
            EXPECT_NE(ier, 0);
        }
    }
    for (const char* statement : {"DECLARE CURPAR", "OPEN CURPAR", "FETCH CURPAR", "CLOSE CURPAR"}) {
        SCOPED_TRACE(statement);
        const int code = fail(statement, "VELKA_DETAIL");
        const auto [result, t] = type(kComp, &ier);
        EXPECT_TRUE(failed_once());
        EXPECT_EQ(result, 1);
        EXPECT_EQ(ier, code);
        // True for the failing CLOSE as well, although the fetch is over by then: the type is not
        // handed over until the close succeeds.
        EXPECT_EQ(t, '?');
        EXPECT_EQ(type(kComp, &ier), (std::pair{0, 'S'}));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, MapQueries, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
