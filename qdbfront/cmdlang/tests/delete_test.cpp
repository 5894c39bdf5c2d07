// DELETE of the instances or the components a force list names, on SQLite and on PostgreSQL: rows
// and long fields gone, the generate list, subtract lists and refused force lists, and the long
// fields' files removed at COMMIT and kept by ROLLBACK.
#include "qdbfront/cmdlang/tests/modify_fixture.h"
#include "qdbfront/sql/tests/trace_lines.h"

namespace {

using modtest::C;
using modtest::D;
using modtest::desc;
using modtest::instance;
using modtest::join;
using modtest::lf_desc;
using modtest::long_field;
using modtest::Modify;
using modtest::Rec;

// Every test starts from the same committed rows: COI00001 with P1, P2 and long field L1 in file
// D1, and COI00002 with P3 and long field L2 in file D2. A test names what it deletes through the
// force list stream and compares what is left with this state.
class Delete : public Modify {
protected:
    void SetUp() override {
        Modify::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested here before the session is used.
        if (IsSkipped() || HasFatalFailure()) return;
        options({{"PROCESS_LONG_FIELDS", "YES"}});
        ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 1}, {"P2", 2}}),
                                        long_field("COI00001", "L1", "BIN PATH D1", {"one"}),
                                        instance("COI00002", {{"P3", 3}}),
                                        long_field("COI00002", "L2", "BIN PATH D2", {"two"})})),
                  0)
            << why();
        // Without this COMMIT a later ROLLBACK would take away the instances themselves, and the
        // tests that roll back could not find them again.
        ASSERT_EQ(sql("COMMIT WORK;"), 0);
        ASSERT_EQ(lf_files(), (std::set<std::string>{"D1", "D2"}));
    }
    // Runs DELETE; gives its result and IRETCO.
    std::pair<int, int> run_delete(const std::map<std::string, std::string>& opts, const std::vector<Rec>& force) {
        options(opts, false);
        stream("FORCE.STR", force);
        variable("$FORCE_LIST_STREAM", "FORCE.STR");
        stream("IN.STR", {});
        // Zeroed after the streams are written, so the code a test reads afterwards comes from the
        // DELETE itself.
        area()->dbcod = 0;
        int ier = -1;
        const int r = gspdel(&ier);
        return {r, ier};
    }
    // Deletes the instance COI00001 with one component of it in the subtract list, and commits.
    int delete_keeping(const std::string& kept) {
        // The two lists work at different levels here: the force list names a whole instance, the
        // subtract list a single component to spare.
        stream("SUB.STR", {C(kept)});
        variable("$SUBTRACT_LIST_STREAM", "SUB.STR");
        const auto [r, ier] = run_delete(
            {{"FORCE_LIST", "COI"}, {"PROCESS_LONG_FIELDS", "YES"}, {"SUBTRACT_LIST", "COMP"}},
            {C(desc("COI00001", "", "LOC_SELF"))});
        // A failed DELETE is handed back without a COMMIT, so the caller sees its result and not
        // that of the COMMIT.
        if (r != 0) return r;
        return sql("COMMIT WORK;");
    }
};

TEST_P(Delete, InstancesDeletedWhole) {
    const std::string own1 = desc("COI00001", "", "LOC_SELF");
    const auto [r, ier] = run_delete({{"FORCE_LIST", "COI"}, {"PROCESS_LONG_FIELDS", "YES"}, {"GENERATE_LIST", "COMP"}},
                                     {C(own1)});
    ASSERT_EQ(r, 0) << why();
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID"), std::vector<std::string>{"COI00002|P3"});
    EXPECT_EQ(rows("PIECELF", "$COID,$COMPID"), std::vector<std::string>{"COI00002|L2"});
    // The instance's own record, its rows, the relation row and its long field.
    const std::vector<std::string> list = descriptions("GEN.STR");
    // One entry for the instance, two for P1 and P2, one for the relation row L1 and one for the
    // long field it names: 1 + 2 + 1 + 1 = 5. In each description the component name starts at
    // offset 24 and the kind at offset 67.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], own1.substr(0, 83));
    for (int i : {1, 2}) EXPECT_EQ(list[std::size_t(i)].substr(67, 8), "APPLICAT");
    EXPECT_EQ(list[1].substr(24, 8), "P1      ");
    EXPECT_EQ(list[3].substr(67, 8), "LGFLDREL");
    EXPECT_EQ(list[3].substr(24, 8), "L1      ");
    EXPECT_EQ(list[4].substr(67, 8), "LNGFIELD");
    // The five descriptions alone take 5 * 83 = 415 bytes; the published length must be greater,
    // as the stream's length counts more than the record text.
    EXPECT_EQ(host::load_be32(global("$GENERATE_LIST_LENGTH").data()) > 5u * 83u, true);
    // The long field's file goes with the transaction that deleted it.
    EXPECT_EQ(lf_files(), (std::set<std::string>{"D1", "D2"}));
    // Before the COMMIT both files are still there although the rows are gone, since a ROLLBACK
    // could bring the rows back and they would need their file.
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    EXPECT_EQ(lf_files(), (std::set<std::string>{"D2"}));
    EXPECT_FALSE(read_lf("DBLFAIX", "BIN PATH D1"));
}

TEST_P(Delete, RollbackKeepsRowsAndFiles) {
    ASSERT_EQ(run_delete({{"FORCE_LIST", "COI"}, {"PROCESS_LONG_FIELDS", "YES"}},
                         {C(desc("COI00001", "", "LOC_SELF")), C(desc("COI00002", "", "LOC_SELF"))})
                  .first,
              0)
        << why();
    // Both instances are in the force list, so the table is seen empty inside the transaction.
    // That proves the three rows found after the ROLLBACK were restored and not merely left alone.
    EXPECT_TRUE(rows("PIECE", "$COID,$COMPID").empty());
    ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID").size(), 3u);
    EXPECT_EQ(lf_files(), (std::set<std::string>{"D1", "D2"}));
    // Checks the content as well as the name: the file is still readable through its long field.
    EXPECT_EQ(read_lf("DBLFAIX", "BIN PATH D1"), std::vector<std::string>{"one"});
}

TEST_P(Delete, ComponentsNamedOneByOne) {
    const std::string own1 = desc("COI00001", "", "LOC_SELF");
    const std::string p2 = desc("COI00001", "PIECE001", "APPLICAT", "", "P2");
    const std::string lf1 = lf_desc("COI00001", "DBLFAIX", "BIN PATH D1");
    // The instance's own record has to lead the list, since a component in first place is refused
    // with 630. With FORCE_LIST set to COMP it deletes nothing by itself: P1, which is not named,
    // stays.
    const auto [r, ier] =
        run_delete({{"FORCE_LIST", "COMP"}, {"GENERATE_LIST", "COMP"}, {"PROCESS_LONG_FIELDS", "YES"}},
                   {C(own1), C(p2), C(lf1)});
    ASSERT_EQ(r, 0) << why();
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID"), (std::vector<std::string>{"COI00001|P1", "COI00002|P3"}));
    // The relation row stays; the long field it names goes at COMMIT.
    EXPECT_EQ(rows("PIECELF", "$COID,$COMPID").size(), 2u);
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    EXPECT_EQ(lf_files(), (std::set<std::string>{"D2"}));
    const std::vector<std::string> list = descriptions("GEN.STR");
    // The generate list repeats the three forced records in their order. Only the first 83 bytes
    // are compared, which is the description without what may follow it.
    EXPECT_EQ(list, (std::vector<std::string>{own1.substr(0, 83), p2.substr(0, 83), lf1.substr(0, 83)}));
}

TEST_P(Delete, SubtractedInstanceStays) {
    // The subtract list wins over the force list: COI00001 is named in both and keeps P1 and P2,
    // while COI00002 loses P3. The command still counts as successful.
    stream("SUB.STR", {C(desc("COI00001", "", "LOC_SELF"))});
    variable("$SUBTRACT_LIST_STREAM", "SUB.STR");
    const auto [r, ier] = run_delete({{"FORCE_LIST", "COI"}, {"PROCESS_LONG_FIELDS", "YES"}, {"SUBTRACT_LIST", "COI"}},
                                     {C(desc("COI00001", "", "LOC_SELF")), C(desc("COI00002", "", "LOC_SELF"))});
    ASSERT_EQ(r, 0) << why();
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID"), (std::vector<std::string>{"COI00001|P1", "COI00001|P2"}));
}

// An instance deleted with a row of it in the subtract list: that row outlives the COMMIT, the
// rest of the instance goes.
TEST_P(Delete, SubtractedRowOfADeletedInstanceStays) {
    // Only P1 is spared. P2 goes with the rest of COI00001, and so does its long field, whose file
    // D1 is gone after the COMMIT.
    ASSERT_EQ(delete_keeping(desc("COI00001", "PIECE001", "APPLICAT", "", "P1")), 0) << why();
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID"), (std::vector<std::string>{"COI00001|P1", "COI00002|P3"}));
    EXPECT_EQ(lf_files(), (std::set<std::string>{"D2"}));
}

TEST_P(Delete, Answers) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> opts;
        std::vector<Rec> force;
        int result, ier, error;
    };
    // An empty force list gives result 0 and ier 2 in both modes, but only the component mode
    // leaves 610 in the area. A component ahead of its instance is a real refusal, with result 1.
    // The last row has the same ier of 14 but result 0 and no error code, so ier alone does not
    // tell the two apart.
    const Case cases[] = {
        {"empty force list, instances", {{"FORCE_LIST", "COI"}}, {}, 0, 2, 0},
        {"empty force list, components", {{"FORCE_LIST", "COMP"}}, {}, 0, 2, 610},
        {"a component first, instances",
         {{"FORCE_LIST", "COI"}},
         {C(desc("COI00001", "PIECE001", "APPLICAT", "", "P1"))},
         1,
         14,
         630},
        {"a component first, components",
         {{"FORCE_LIST", "COMP"}},
         {C(desc("COI00001", "PIECE001", "APPLICAT", "", "P1"))},
         1,
         14,
         630},
        // Long fields left alone: the instance is not deleted completely and the walk stops.
        {"long fields not processed", {{"FORCE_LIST", "COI"}}, {C(desc("COI00001", "", "LOC_SELF"))}, 0, 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [r, ier] = run_delete(c.opts, c.force);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(area()->dbcod, c.error) << why();
        // Undoes whatever the case deleted, so the next one finds both instances whole.
        ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
    }
}

// The walkers' step lines at trace level 4, in the order they are written: a line ending in '*'
// is a prefix.
TEST_P(Delete, StepsAreTraced) {
    const std::string own1 = desc("COI00001", "", "LOC_SELF");
    const std::string ok = qdb::fmt_i(0, 11);
    struct Case {
        const char* what;
        std::map<std::string, std::string> options;
        std::vector<Rec> force;
        std::vector<std::string> lines;
    };
    // The order matters as much as the text. For an instance the rows are deleted (GSDVAC) before
    // the long fields (GSDTLF). For components GSPCOM reads on to the end of the file before
    // GSDELT deletes, hence two record numbers: one for P2 and one for the read that finds the
    // end. In the subtracted case the index is 1 because SUB.STR holds one instance.
    const Case cases[] = {
        {"instances",
         {{"FORCE_LIST", "COI"}, {"PROCESS_LONG_FIELDS", "YES"}, {"GENERATE_LIST", "COMP"}},
         {C(own1)},
         {"ENTREE DANS GSDCOI", "ENTREE DANS GSDLCI", "NOMGEN =*", " GSDLCI  :  CDESCR = *", " GSDLCI  :  I4CDEB = *",
          "ENTREE DANS GSDVAC ", " CORDRE = EXECUTE IMMEDIATE DELETE FROM *", "GSDELE IRETCO = " + ok,
          " GSDVAC FIN DE LA COI :*", "SORTIE GSDVAC IRETCO =" + ok, "ENTREE DANS GSDTLF ", "GSDTLF  : LOWN   = *",
          "GSDTLF  : OWNNOM = *", "GSDTLF  : LTAB   = *", "GSDTLF  : TABNOM = *",
          "GSDTLF  :        = ----.----1----.----2----.----3----.----4----.----5----.----6", "GSDTLF  : CORDRE = DECLARE *",
          "GSDELE IRETCO = " + ok, "GSDTLF FIN DE COI", "SORTIE GSDTLF IRETCO =" + ok, " GSDLCI   - IRETCO = " + ok,
          " GSDCOI - FIN DU FICHIER : PLUS DE COI"}},
        {"components",
         {{"FORCE_LIST", "COMP"}, {"PROCESS_LONG_FIELDS", "YES"}},
         {C(own1), C(desc("COI00001", "PIECE001", "APPLICAT", "", "P2"))},
         {"GSDCOM - DESCRIPTEUR-LOCAL = *", "ENTREE DANS GSPCOM", " GSPCOM-CDESCRLOCAL =*", " GSPCOM - NUMERO LU =*",
          " CRDESC=DESC", " ILRECL=*", " CXNMID=*", " CXOIID=*", " COMPID=*", " CMPNAM=*", " CMNAID=PIECE001",
          " EDBTYP=APPLICAT", " CMPIRF=*", " GSPCOM - NUMERO LU =*", "GSPCOM FIN FICHIER", " GSPCOM - IRETCO = " + ok, "GSDELT - NUMERO DE POSTE =*",
          " GSDELT --->  CORDRE = ", "EXECUTE IMMEDIATE DELETE FROM *", "GSDELT = OK  ", " GSDCOM - IRETCO = " + ok}},
        {"subtracted instance",
         {{"FORCE_LIST", "COI"}, {"SUBTRACT_LIST", "COI"}},
         {C(own1)},
         {" GSUBCI: DEBUT CXNMID = ", " GSPRCO: DEBUT*", " GSUBCI: " + qdb::fmt_i(8740, 11) + " INDEX = " + qdb::fmt_i(1, 11),
          " GSUBCI: FIN, IRETCO = " + qdb::fmt_i(8740, 11)}},
        {"empty instance list", {{"FORCE_LIST", "COI"}}, {},
         {"ENTREE DANS GSDCOI", " GSDCOI - FIN DU FICHIER : PLUS DE COI", " FICHIER D ENTREE SANS COI "}},
        {"empty component list", {{"FORCE_LIST", "COMP"}}, {}, {"FICHIER ENTREE VIDE", " GSDCOM - IRETCO = *"}},
    };
    // Written once for the whole table; only the case with a SUBTRACT_LIST option is expected to
    // trace a look into it.
    stream("SUB.STR", {C(own1)});
    variable("$SUBTRACT_LIST_STREAM", "SUB.STR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result and ier of the command are dropped here, as the trace alone is under test.
        const std::vector<std::string> got = qdbtest::lines_written(4, [&] { run_delete(c.options, c.force); });
        qdbtest::expect_in_order(got, c.lines);
        // Several cases delete from COI00001 and need it back, or the walkers would find nothing
        // to trace.
        sql("ROLLBACK WORK;");
    }
}

// Runs each test of the suite once per database, so both must give the same rows, answers and
// trace lines.
INSTANTIATE_TEST_SUITE_P(Backends, Delete, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
