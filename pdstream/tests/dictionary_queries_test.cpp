// Queries of the object dictionary: the tables of an environment or a complex object, the root
// table and the identifiers of a table, only the rows in force; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdqryobj/tests/host_session.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/own_routines.h"
#include "pdstream/tests/written_stream.h"

namespace {

using pdqtest::pad;

using pdstest::routine;
// The routines are found by name, while decltype takes the signature from the header, so a changed
// declaration shows up here when the test is compiled.
auto* const dmksod = routine<decltype(::dmksod)>("dmksod");
auto* const dmksoc = routine<decltype(::dmksoc)>("dmksoc");
auto* const dmkroo = routine<decltype(::dmkroo)>("dmkroo");
auto* const dmkccd = routine<decltype(::dmkccd)>("dmkccd");

// The database refuses the statements holding match at that step, from the first one on.
qdb::drv::Refusal dictionary_refusal(std::string match, qdb::drv::Step step) {
    qdb::drv::Refusal r;
    r.match = std::move(match);
    r.step = step;
    return r;
}

class DictionaryQueries : public pdqtest::HostSession {
protected:
    // A refusal belongs to the driver and not to the session, so it is lifted before the schema is
    // loaded and again after each test, even one that ended early.
    void SetUp() override {
        qdb::drv::refuse_none();
        // The inserts below name both columns, so they have to be added first.
        std::string schema =
            "ALTER TABLE QLMSYS.$OBJECTS ADD COLUMN $COR_NAME CHAR(18);\n"
            "ALTER TABLE QLMSYS.$OBJECTS ADD COLUMN $EDBS_FLAG CHAR(1);\n";
        struct Row {
            const char *creator, *obj, *coid, *compid, *relation, *flag;
        };
        // OBJ1 has two component tables and a root; a row out of force and a table of another
        // environment whose name holds an apostrophe stay out of the answers they do not match.
        for (const Row& r : {Row{"&ENV", "PART_LIST", "OBJ1", "CMP1", "CO_COMPONENT", "Y"},
                             Row{"&ENV", "VELKA_MODEL", "OBJ1", "CMP2", "CO_COMPONENT", "Y"},
                             Row{"&ENV", "VELKA_MODEL", "OBJ1", "CMP2", "CO_COMPONENT", "Y"},
                             Row{"&ENV", "OLD_TABLE", "OBJ1", "CMP3", "CO_COMPONENT", "N"},
                             Row{"&ENV", "PART_LIST", "OBJ1", "CMP0", "ROOT", "Y"},
                             Row{"OTHER", "IT''S", "OBJ2", "CMP9", "CO_COMPONENT", "Y"},
                             Row{"MY ENV", "PARTS", "OBJ3", "CMP5", "CO_COMPONENT", "Y"},
                             Row{"MY ENV", "PARTS", "OBJ3", "CMP4", "ROOT", "Y"}})
            schema += std::string("INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, "
                                  "$SEQNO, $COR_NAME, $EDBS_FLAG) VALUES ('") +
                      r.creator + "', '" + r.obj + "', '" + r.coid + "', '" + r.compid + "', '" + r.obj +
                      "', NULL, 1, '" + r.relation + "', '" + r.flag + "');\n";
        open(schema);
    }
    void TearDown() override {
        qdb::drv::refuse_none();
        pdqtest::HostSession::TearDown();
    }
    // The -1 values are never valid answers, so an output the routine failed to set is noticed.
    struct List {
        int result = -1, ier = -1, count = -1;
        std::vector<std::string> names;
        bool rest_blank = true;
    };
    template <class Call>
    List list(Call call) {
        List l;
        // Room for 100 names of 27 characters, the 2700 passed as the width by the callers. The
        // '?' filler proves that the routine itself blanks the slots after the last name.
        std::vector<char> names(100 * 27, '?');
        l.result = call(&l.count, names.data(), &l.ier);
        for (int i = 0; i < 100; ++i) {
            const std::string n(names.data() + 27 * i, 27);
            if (i < l.count) l.names.push_back(n);
            else if (n != std::string(27, ' ')) l.rest_blank = false;
        }
        // The order of the rows is left open, and it may differ between the two databases, so the
        // names are sorted before they are compared.
        std::sort(l.names.begin(), l.names.end());
        return l;
    }
    List of_environment(const std::string& env) {
        const std::string e = pad(env, 8);
        // The padded string is captured by reference, which is sound because list runs the lambda
        // before it returns.
        return list([&](int* n, char* names, int* ier) { return dmksod(e.data(), n, names, ier, 8, 2700); });
    }
    List of_object(const std::string& coid) {
        const std::string c = pad(coid, 8);
        return list([&](int* n, char* names, int* ier) { return dmksoc(c.data(), n, names, ier, 8, 2700); });
    }
};

TEST_P(DictionaryQueries, ComponentTablesOfAnEnvironmentOrAnObject) {
    const std::string e = env_;
    struct Case {
        const char* what;
        List got;
        std::vector<std::string> names;
    };
    // All the queries run while this array is being filled; the loop only compares. OLD_TABLE is
    // missing from each list because its flag is N, and the expected names are in sorted order. An
    // unknown environment or object is an empty list with result 0, not an error.
    const Case cases[] = {
        {"environment", of_environment(e), {pad(e + ".PART_LIST", 27), pad(e + ".VELKA_MODEL", 27)}},
        {"blanks inside are compacted", of_environment(" " + e), {pad(e + ".PART_LIST", 27), pad(e + ".VELKA_MODEL", 27)}},
        {"quoted name", of_environment("OTHER"), {pad("OTHER.IT'S", 27)}},
        {"no table", of_environment("NOBODY"), {}},
        {"a quote in the value", of_environment("X' OR 1"), {}},
        {"object", of_object("OBJ1"), {pad(e + ".PART_LIST", 27), pad(e + ".VELKA_MODEL", 27)}},
        {"object of another environment", of_object("OBJ2"), {pad("OTHER.IT'S", 27)}},
        {"no object", of_object("NONE"), {}},
        // The owner of a row is compacted as a qualified name has it.
        {"owner with a blank", of_object("OBJ3"), {pad("MYENV.PARTS", 27)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got.result, 0) << c.got.ier;
        EXPECT_EQ(c.got.ier, 0);
        EXPECT_EQ(c.got.count, int(c.names.size()));
        EXPECT_EQ(c.got.names, c.names);
        EXPECT_TRUE(c.got.rest_blank);
    }
}

TEST_P(DictionaryQueries, RootTableAndIdentifiersOfATable) {
    char root[27];
    int ier = -1;
    EXPECT_EQ(dmkroo(pad("OBJ1", 8).data(), root, &ier, 8, 27), 0) << ier;
    EXPECT_EQ(std::string(root, 27), pad(env_ + ".PART_LIST", 27));
    EXPECT_EQ(dmkroo(pad("OBJ3", 8).data(), root, &ier, 8, 27), 0) << ier;
    EXPECT_EQ(std::string(root, 27), pad("MYENV.PARTS", 27));
    // OBJ2 has a component row but no ROOT row. Unlike the lists, a query for a single answer
    // reports a missing row as an error, and it blanks the output so that the name from the call
    // before does not remain.
    EXPECT_EQ(dmkroo(pad("OBJ2", 8).data(), root, &ier, 8, 27), 1);
    EXPECT_EQ(ier, 16520);
    EXPECT_EQ(std::string(root, 27), std::string(27, ' '));

    char coid[8], compid[8];
    // The two identical rows of VELKA_MODEL still count as one answer.
    EXPECT_EQ(dmkccd(pad(env_ + ".VELKA_MODEL", 27).data(), coid, compid, &ier, 27, 8, 8), 0) << ier;
    EXPECT_EQ(std::string(coid, 8), pad("OBJ1", 8));
    EXPECT_EQ(std::string(compid, 8), pad("CMP2", 8));
    EXPECT_EQ(dmkccd(pad("OTHER.IT'S", 27).data(), coid, compid, &ier, 27, 8, 8), 0) << ier;
    EXPECT_EQ(std::string(compid, 8), pad("CMP9", 8));
    // A table out of force, and a name that is no qualified name.
    EXPECT_EQ(dmkccd(pad(env_ + ".OLD_TABLE", 27).data(), coid, compid, &ier, 27, 8, 8), 1);
    EXPECT_EQ(ier, 16520);
    // Without a point the name cannot be split into owner and table, which gives a code of its own
    // instead of the one for a missing row.
    EXPECT_EQ(dmkccd(pad("NOPOINT", 27).data(), coid, compid, &ier, 27, 8, 8), 1);
    EXPECT_EQ(ier, 16410);
}

// The declaration refused, the front end's label table full, a fetch refused: the front end's
// code, and the cursor and the label given back, so that the query runs again.
TEST_P(DictionaryQueries, AFailingStatementClosesTheCursor) {
    // Bound directly so that the test can fill the label table itself and empty it again.
    const host::Bound<int(const char*, const void*, const int*, qdb::Dbca*, std::size_t)> dblabw{"QDBFRONT",
                                                                                                 "DBLABW"};
    const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dblabd{"QDBFRONT", "DBLABD"};
    struct Case {
        const char* what;
        bool object;
        int ier;
    };
    // 410: the database refused; 855: no free label.
    for (const Case& c : {Case{"declaration", false, 410}, Case{"label table full", false, 855},
                          Case{"fetch", true, 410}}) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        std::vector<std::string> fillers;
        if (what == "declaration") {
            qdb::drv::refuse_statements(dictionary_refusal("$OBJECTS", qdb::drv::Step::Prepare));
        } else if (what == "fetch") {
            qdb::drv::refuse_statements(dictionary_refusal("$OBJECTS", qdb::drv::Step::Fetch));
        } else {
            // Every free slot of the front end's labels taken.
            static const char area[8] = {};
            const int len = 8;
            // The size of the table is not assumed: labels are added until one is refused, and
            // that refusal must be 855. The limit of 1000 only keeps the loop from running on.
            for (int k = 0;; ++k) {
                const std::string name = pad(":FILL" + std::to_string(k), 18);
                qdb::Dbca ca{};
                dblabw(name.data(), area, &len, &ca, 18);
                if (ca.dbcod != 0) {
                    ASSERT_EQ(ca.dbcod, 855);
                    break;
                }
                // Only labels that were accepted are noted, so exactly these are released later.
                fillers.push_back(name);
                ASSERT_LT(k, 1000);
            }
        }
        List l = c.object ? of_object("OBJ1") : of_environment(env_);
        // The refusal has to be lifted and the fillers released before the checks below, which use
        // the database and the labels again. The returned number counts the statements refused: 1
        // shows that the query stopped at the first, and 0 that a full label table involves no
        // refusal by the database.
        const int refused = qdb::drv::refuse_none();
        for (const std::string& name : fillers) {
            qdb::Dbca ca{};
            dblabd(name.data(), &ca, 18);
        }
        EXPECT_EQ(refused, what == "label table full" ? 0 : 1);
        EXPECT_EQ(l.result, 1);
        EXPECT_EQ(l.ier, c.ier);
        EXPECT_EQ(l.count, 0);
        // Neither the cursor nor the descriptor's label is left behind.
        EXPECT_NE(exec("CLOSE CURS1"), 0);
        qdb::Dbca ca{};
        host::A32 at = 0;
        int len = 0;
        // Reading the label must fail for the same reason, as an answer would mean that the slot
        // is still in use.
        pdstest::dblabr(pad("DBDA2", 18).data(), &at, &len, &ca, 18);
        EXPECT_NE(ca.dbcod, 0);
        // The same query again, now undisturbed. It finds PART_LIST and VELKA_MODEL, which it
        // could not if a cursor or label of the failed run were in its way.
        l = c.object ? of_object("OBJ1") : of_environment(env_);
        EXPECT_EQ(l.result, 0) << l.ier;
        EXPECT_EQ(l.count, 2);
    }
}

// Each TEST_P above runs once per database, with the dialect in the test name, so a failure shows
// which one it concerns.
INSTANTIATE_TEST_SUITE_P(Backends, DictionaryQueries,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
