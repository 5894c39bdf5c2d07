// UPDATE of stored component rows from the records of a data stream, on SQLite and on PostgreSQL:
// the rows read back, columns the stream does not carry kept, rows that are not there, the
// generate list, subtracted instances, and a failure in the middle undone by ROLLBACK.
#include <functional>

#include "qdbfront/cmdlang/tests/modify_fixture.h"
#include "qdbfront/sql/tests/trace_lines.h"

namespace {

using modtest::B;
using modtest::C;
using modtest::Column;
using modtest::D;
using modtest::dbda;
using modtest::desc;
using modtest::instance;
using modtest::join;
using modtest::kPieceColumns;
using modtest::long_field;
using modtest::Modify;
using modtest::piece_data;
using modtest::Rec;

// An instance's rows to change: (component identifier, N, TXT or null).
std::vector<Rec> changes(const std::string& coi,
                         const std::vector<std::tuple<std::string, int, std::optional<std::string>>>& rows,
                         const std::vector<Column>& cols = kPieceColumns) {
    // The instance's own LOC_SELF description goes first: gsupva answers 630 to a component that
    // comes before it.
    std::vector<Rec> out{C(desc(coi, "", "LOC_SELF"))};
    bool first = true;
    for (const auto& [id, n, txt] : rows) {
        out.push_back(C(desc(coi, "PIECE001", "APPLICAT", "", id)));
        // One DBDA record, behind the first description, serves all the rows: gsupex has a
        // descriptor built when the component name changes, and the later rows of PIECE001 are
        // read with that same one.
        if (first) out.push_back(B(dbda("PIECE", cols)));
        first = false;
        // The key fields hold question marks because gsupda leaves $COID and $COMPID out of its
        // SET list; the row is found by the identifiers in the description record.
        out.push_back(D(piece_data("????????", "????????", n, txt)));
    }
    return out;
}

// Gives a test two stored instances: COI00001 with P1 (1, n1) and P2 (2, null), COI00002 with P3
// (3, n3). The expected rows count on these coming back after a ROLLBACK.
class Update : public Modify {
protected:
    void SetUp() override {
        Modify::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so the
        // derived one has to look before it goes on to store rows.
        if (IsSkipped() || HasFatalFailure()) return;
        two_instances();
    }
    int update(const std::map<std::string, std::string>& opts, const std::vector<Rec>& input) {
        options(opts, false);
        return command(gspupd, input);
    }
    // A row comes back as one string, its values parted by '|' and a null written '-': P2 as
    // stored is "COI00001|P2|2|-".
    std::vector<std::string> pieces() { return rows("PIECE", "$COID,$COMPID,N,TXT"); }
};

TEST_P(Update, RowsChangedAndReadBack) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> opts;
        std::vector<Rec> input;
        std::vector<std::string> after;
    };
    // Index 2, N, is left out of the DBDA while the data records still carry 99 and 98 in its
    // place. A command that took values the descriptor does not name would show it: N has to stay
    // 1 and 2.
    std::vector<Column> only_txt = {kPieceColumns[0], kPieceColumns[1], kPieceColumns[3]};
    const Case cases[] = {
        {"two instances",
         {},
         join({changes("COI00001", {{"P2", 20, "twenty"}}), changes("COI00002", {{"P3", 30, std::nullopt}})}),
         {"COI00001|P1|1|n1", "COI00001|P2|20|twenty", "COI00002|P3|30|-"}},
        {"a column the stream does not carry is kept",
         {},
         changes("COI00001", {{"P1", 99, "new"}, {"P2", 98, "newer"}}, only_txt),
         {"COI00001|P1|1|new", "COI00001|P2|2|newer", "COI00002|P3|3|n3"}},
        {"a row that is not there is passed over",
         {{"IF_COMP_NOT_FOUND", "NEXT_COMP"}},
         changes("COI00001", {{"P9", 9, "nine"}, {"P1", 11, "eleven"}}),
         {"COI00001|P1|11|eleven", "COI00001|P2|2|-", "COI00002|P3|3|n3"}},
        // An instance left with nothing to change does not take the next one with it.
        {"components subtracted",
         {{"SUBTRACT_LIST", "COMP"}},
         join({changes("COI00001", {{"P1", 5, "five"}}), changes("COI00002", {{"P3", 33, "x"}})}),
         {"COI00001|P1|1|n1", "COI00001|P2|2|-", "COI00002|P3|33|x"}},
    };
    // The stream names P1 of COI00001 and stands for all the cases. Two of them change P1 without
    // the SUBTRACT_LIST option, so the variable alone subtracts nothing. With the option gsupex
    // passes P1 over and answers 4, and gspupd goes on to COI00002.
    stream("SUB.STR", {C(desc("COI00001", "PIECE001", "APPLICAT", "", "P1"))});
    variable("$SUBTRACT_LIST_STREAM", "SUB.STR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(update(c.opts, c.input), 0) << why();
        EXPECT_EQ(pieces(), c.after);
        // The cases start from the same stored rows, so the changes are undone after each one; if
        // that fails the loop stops, since the later comparisons would mean nothing.
        ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
    }
}

TEST_P(Update, GenerateList) {
    // With COMP the list gets the instance's description before its first updated component, then
    // one for each component: (1 + 2) + (1 + 1) = 5 records.
    ASSERT_EQ(update({{"GENERATE_LIST", "COMP"}}, join({changes("COI00001", {{"P1", 7, "x"}, {"P2", 8, "y"}}),
                                                        changes("COI00002", {{"P3", 9, "z"}})})),
              0)
        << why();
    const std::vector<std::string> list = descriptions("GEN.STR");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].substr(67, 8), "LOC_SELF");
    EXPECT_EQ(list[2], desc("COI00001", "PIECE001", "APPLICAT", "", "P2").substr(0, 83));
    EXPECT_EQ(list[3].substr(16, 8), "COI00002");
    EXPECT_EQ(global("$GENERATE_LIST_LENGTH").size(), 4u);
}

TEST_P(Update, Refusals) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> opts;
        std::vector<Rec> input;
        int error;
    };
    std::vector<Rec> two_rows = changes("COI00001", {{"P1", 1, "a"}});
    // Repeats the last record, the data one, which gives description, DBDA, data, data; gsupva
    // refuses the second because no long field came before it.
    two_rows.push_back(two_rows.back());
    // N an integer of length 0 in the last byte of its 44-byte record: its 4 bytes would run past it.
    std::vector<Column> short_n = kPieceColumns;
    // The start at 44 lies within the record, but the value would end at 43 + 4 = 47, past 44, so
    // gsupda refuses it before the EXECUTE.
    short_n[2] = {496, 0, 44, 0, "N"};
    // The refusals come from different places: 430 from the UPDATE, which gsccnf turns into a stop
    // as the option is not NEXT_COMP; 630 and the first 640 from gsupva, before gsupex runs; the
    // last 640 from gsupda.
    const Case cases[] = {
        {"a row that is not there stops the command", {{"IF_COMP_NOT_FOUND", "NEXT_COMM"}},
         changes("COI00001", {{"P9", 9, "nine"}}), 430},
        {"a component first", {}, {C(desc("COI00001", "PIECE001", "APPLICAT", "", "P1"))}, 630},
        {"two data records for one component", {}, two_rows, 640},
        {"a value running past its record", {}, changes("COI00001", {{"P1", 5, "e"}}, short_n), 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(update(c.opts, c.input), 14);
        EXPECT_EQ(area()->dbcod, c.error) << why();
        EXPECT_EQ(pieces(), (std::vector<std::string>{"COI00001|P1|1|n1", "COI00001|P2|2|-", "COI00002|P3|3|n3"}));
    }
}

// A row the database refuses after others were changed: ROLLBACK gives the rows back as they were.
TEST_P(Update, FailureMidStreamThenRollback) {
    std::vector<Column> cols = kPieceColumns;
    // 497 is the nullable form of 496. An indicator at 43 takes bytes 43 and 44, the end of the
    // record, so gsupda's range test lets it through and the refusal is left to the database.
    cols[2].type = 497;
    cols[2].ind = 43;
    const std::vector<Rec> input = join({changes("COI00001", {{"P1", 10, "ten"}, {"P2", 20, "twenty"}}),
                                         changes("COI00002", {{"P3", 30, std::nullopt}}, cols)});
    EXPECT_EQ(update({}, input), 14);
    EXPECT_NE(area()->dbcod, 0);
    // The first instance's changes are still there after the failure: gspupd works instance by
    // instance and undoes nothing itself, so it takes the caller's ROLLBACK to restore P1 and P2.
    EXPECT_EQ(pieces()[1], "COI00001|P2|20|twenty");
    ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
    EXPECT_EQ(pieces(), (std::vector<std::string>{"COI00001|P1|1|n1", "COI00001|P2|2|-", "COI00002|P3|3|n3"}));
}

// The step lines the three modification commands write with tracing on: a line ending in '*' is a
// prefix; the lines are looked for in this order among those written.
TEST_P(Update, ModificationStepsAreTraced) {
    struct Case {
        const char* what;
        int level;
        std::function<void()> action;
        std::vector<std::string> lines;
    };
    // Numbers are right-justified in fixed columns, so the blanks in an expected line count:
    // record number 2 in eight columns is seven blanks and a 2. The cases run one after another on
    // the same rows, without a ROLLBACK between them.
    const Case cases[] = {
        {"insert", 1,
         [&] {
             options({});
             EXPECT_EQ(command(gspins, instance("COI00007", {{"P7", 7}, {"P8", 8}})), 0) << why();
         },
         {" GSPINS : 101 DEBUT DE COI *", " GSPINS : 7010 2 EME DESC", " GSPINS : 7020 *",
          " GSPINS : 7030 CHGT DE $" + qdb::fmt_i(2, 11), " GSPINS : 7040 COMMIT", " GSPINS : 9000 FIN DE $CURINSTREAM"}},
        {"insert rows", 2,
         [&] {
             options({{"GEN_NEW_COID", "NO"}, {"PROCESS_LONG_FIELDS", "YES"}});
             EXPECT_EQ(command(gspins, join({instance("COI00009", {{"P9", 9}}),
                                             long_field("COI00009", "L9", "BIN PATH D9", {"nine"})})),
                       0)
                 << why();
         },
         {" GSISRT: DEBUT", " GSISRT: COLDID = -COI00009", " GSISRT: CNAMT3 = *", "LFACMT = DBLFAIX -LFAMDT = *",
          "CRACTM = DBLFAIX -ADATAN = *"}},
        {"update", 3, [&] { EXPECT_EQ(update({}, changes("COI00001", {{"P2", 20, "twenty"}})), 0) << why(); },
         {"           ENTREE DANS GSPUPD ", " GSPUPD-NUMERO LU =       2", " GSPUPD-DE LONGUEUR =*",
          "GSPUPD - DESCRIPTEUR-LOCAL = ", "DESC*", "GSPUPD : IRECOD = *", "GSPUPD : L4FINF = T",
          "SORTIE GSPUPD IRETCO = " + qdb::fmt_i(0, 11)}},
        {"update walkers", 3, [&] { EXPECT_EQ(update({}, changes("COI00001", {{"P2", 21, "more"}})), 0) << why(); },
         {"----------ENTREE GSUPVA-*", "GSUPVA  - DESCRIPTEUR EN COURS=*", "GSUPVA  - RC(RXXXX)=" + qdb::fmt_i(0, 11),
          "GSUPVA  - ENREGISTREMENT NO=*", "GSUPVA  - ENREGISTREMENT   =*", " GSUPVA - IRETCO = *", " GSUPVA - I4STST = *",
          "----------SORTIE GSUPVA------*", "----------ENTREE GSUPEX-*", "GSUPEX NUMRO A LIRE = *",
          " GSUPEX - LECT LOCAL SELF ", " GSUPEX ==> DBCOD = " + qdb::fmt_i(0, 11), " GSUPEX NUM LU = *",
          "GSUPEX-CDESCRLOCAL = ", " GSUPEX - LECTURE RECORD SUIVANT", " GSUPEX RXXXX DBCOD = " + qdb::fmt_i(0, 11),
          " GSUPEX NUMERO LU = *", "GSUPEX-CDESCR = ", "GSBSDA: ENTREE ", " GSBSDA: FIN, IRETCO = " + qdb::fmt_i(0, 11),
          "----------ENTREE GSUPDA-*", " CURINS = *", "GSUPDA  - NOMBRE D ATTRIBUTS 1*", "GSUPDA  - NOMBRE D ATTRIBUTS 3*",
          "GSUPDA  - L ORDRE DE PREPARE EST :PREPARE $QLM_GSUPDA_S FROM UPDATE *", "GSUPDA : DATA LUES OK ",
          " GSUPDA: FIN, IRETCO = " + qdb::fmt_i(0, 11) + " NOCORO = *",
          "----------SORTIE GSUPDA------" + qdb::fmt_i(0, 6) + "*", "GSUPEX : PURGE 2 LAB 3",
          "----------SORTIE GSUPEX------" + qdb::fmt_i(0, 6) + "*"}},
        {"a row that is not there", 3,
         [&] {
             // NEXT_COMP is what makes gsccnf look the component up; with another value it returns
             // before the FETCH whose 430 the expected line shows.
             EXPECT_EQ(update({{"IF_COMP_NOT_FOUND", "NEXT_COMP"}}, changes("COI00001", {{"P9", 9, "nine"}})), 0) << why();
         },
         {"           ENTREE DANS GSCCNF ", "GSCCNF : DBCOD = " + qdb::fmt_i(430, 11), "GSCCNF : SQLCOD = *"}},
        {"delete", 1,
         [&] {
             options({{"FORCE_LIST", "COI"}, {"PROCESS_LONG_FIELDS", "YES"}}, false);
             stream("FORCE.STR", {C(desc("COI00002", "", "LOC_SELF"))});
             stream("IN.STR", {});
             variable("$FORCE_LIST_STREAM", "FORCE.STR");
             // Starts at -1, so that a command which left its answer unset would not pass for 0.
             int ier = -1;
             gspdel(&ier);
             EXPECT_EQ(ier, 0) << why();
         },
         {"ENTREE DANS GSPDEL", " GSPDEL I4SUBS = " + qdb::fmt_i(0, 11),
          " GSPDEL : AP GSDCOI IRETCO = " + qdb::fmt_i(0, 11), " GSPDEL  :  I4DBST = *", " GSPDEL  :  I4STST = *",
          " GSPDEL  :  I4FIST = *", " GSPDEL  :  I4NEXT = *", " GSPDEL  :  DBCOD N 1: *", " GSPDEL  :  DBCOD N 2: *",
          " GSPDEL  :  DBCOD N 3: *", " GSPDEL  :  DBCOD N 4: *"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> got = qdbtest::lines_written(c.level, c.action);
        qdbtest::expect_in_order(got, c.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Update, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

// A long field replaced by UPDATE: the old one's file goes at COMMIT and nothing is left behind;
// ROLLBACK keeps the old one and its file and leaves no new file.
class UpdateLongField : public Modify {
protected:
    void SetUp() override {
        Modify::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        one_long_field();
        if (HasFatalFailure()) return;
        // The later file sets are judged against this start, D1 alone; a file left here already
        // would look like one the update forgot.
        ASSERT_EQ(lf_files(), std::set<std::string>{"D1"});
    }
    // Updates the relation row L1 with its long field under `data` in the stream, and the row P1.
    std::string replace(const std::string& data) {
        std::vector<Rec> g = long_field("COI00001", "L1", data, {"new", "contents"});
        g[0] = C(desc("COI00001", "PIECELF1", "LGFLDREL", "", "L1"));
        std::vector<Rec> p = changes("COI00001", {{"P1", 5, "five"}});
        // Drops the LOC_SELF that changes() puts first, as one instance holds both groups. P1
        // comes behind the long field, so its update also shows that gsuplg left P1's description
        // current for gsupex.
        p.erase(p.begin());
        options({{"PROCESS_LONG_FIELDS", "YES"}}, false);
        EXPECT_EQ(command(gspupd, join({{C(desc("COI00001", "", "LOC_SELF"))}, g, p})), 0) << why();
        EXPECT_EQ(rows("PIECE", "$COID,$COMPID,N,TXT"), std::vector<std::string>{"COI00001|P1|5|five"});
        // Read back from the row, not taken from `data`: the command may have given the new
        // contents another name.
        const std::string now = reference();
        EXPECT_EQ(read_lf("DBLFAIX", now), (std::vector<std::string>{"new", "contents"}));
        return now;
    }
    std::string reference() {
        // "COI00001|BIN PATH D1" gives "BIN PATH D1". Anything but exactly one relation row gives
        // "?", which equals no reference the tests expect.
        const std::vector<std::string> r = rows("PIECELF", "$COID,$CUR_ACC_MET_DATA");
        return r.size() == 1 ? r[0].substr(r[0].find('|') + 1) : "?";
    }
    // "BIN PATH D9" gives "D9". Without a blank rfind() answers npos, npos + 1 is 0, and the whole
    // text comes back.
    static std::string file(const std::string& data) { return data.substr(data.rfind(' ') + 1); }
};

// The long-field group's walk at trace level 3: its entry, the sections and calls announced, its
// closing lines.
TEST_P(UpdateLongField, GroupStepsAreTraced) {
    const std::vector<std::string> got = qdbtest::lines_written(3, [&] { replace("BIN PATH D9"); });
    const std::vector<std::string> lines = {
        "----------ENTREE GSUPLG-*",
          "GSUPLG  -352- *** SELECT DE LA RELATION EFFECTIVEMENT EN COURS DANS LA BASE",
          "GSUPLG  -572- *** UPDATE COMPOSANT RELATION", "GSUPLG  -605- APPEL GSBSDA",
          "GSUPLG  -650- APPEL GSUPDA",
          // The new long field is written before the old one goes.
          "GSUPLG  -762- *** TRAITEMENT LONG FIELD",
          "GSUPLG  -734- *** DELETE LONG FIELD REFERENCE DANS LA BASE", "GSUPLG  -736- APPEL DBLFDE",
          "GSUPLG  -0366- NBCOMP=*", "GSUPLG  -0400- IRETCO=" + qdb::fmt_i(0, 11),
          "----------SORTIE GSUPLG------" + qdb::fmt_i(0, 6) + "*"};
    qdbtest::expect_in_order(got, lines);
    ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
}

TEST_P(UpdateLongField, RollbackKeepsTheOldOne) {
    // D9 is a free name, D1 the one the row holds. Written under D1, the new contents would
    // replace the file that has to hold "one" after the ROLLBACK, so the second round needs a name
    // of its own.
    for (const char* data : {"BIN PATH D9", "BIN PATH D1"}) {
        SCOPED_TRACE(data);
        replace(data);
        ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
        EXPECT_EQ(reference(), "BIN PATH D1");
        EXPECT_EQ(lf_files(), std::set<std::string>{"D1"});
        EXPECT_EQ(read_lf("DBLFAIX", "BIN PATH D1"), std::vector<std::string>{"one"});
    }
}

TEST_P(UpdateLongField, CommitLeavesNoOrphan) {
    // Nothing stands under D9 yet, so the reference is kept as the stream gives it.
    EXPECT_EQ(replace("BIN PATH D9"), "BIN PATH D9");
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    EXPECT_EQ(lf_files(), std::set<std::string>{"D9"});
    // The stream's reference is the one the row holds: the new contents get a name of their own,
    // so that the old one's deletion at COMMIT does not take them.
    const std::string now = replace("BIN PATH D9");
    EXPECT_NE(now, "BIN PATH D9");
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    EXPECT_EQ(lf_files(), std::set<std::string>{file(now)});
    EXPECT_EQ(read_lf("DBLFAIX", now), (std::vector<std::string>{"new", "contents"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, UpdateLongField,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres), qdbtest::dialect_name);

}  // namespace
