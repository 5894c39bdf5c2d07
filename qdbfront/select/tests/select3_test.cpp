// SELECT3 on SQLite and on PostgreSQL: the components a force list names extracted into the output
// stream with their descriptions, descriptor areas, rows and long fields, as the options ask.
#include "qdbfront/cmdlang/structure.h"
#include "qdbfront/select/tests/selection_fixture.h"
#include "qdbfront/sql/tests/trace_lines.h"

namespace {

using seltest::desc;
using seltest::hr;
using seltest::rec;

// Runs SELECT3 against the small database that the base fixture builds. A test sets options and
// variables, writes the lists as streams, calls run() and compares the output stream read back as
// text. The command context, the options and the error areas are shared between runs, so a test
// that loops over cases has to reset them before each one.
class Select3 : public seltest::Selection {
protected:
    // A skip or fatal failure in the base SetUp returns only from that function, so it is checked
    // again here before touching a database that may not be connected.
    void SetUp() override {
        Selection::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        defaults();
        variable("$FORCE_LIST_STREAM", "FORCE.STR");
        variable("$CUROUTSTREAM", "OUT.STR");
        // Eight bytes with the padding blank and no terminator.
        std::memcpy(rec().apio.proc, "SELECT3 ", 8);
    }
    // Sets eight of the fourteen option slots. option() overwrites an entry of the same name but
    // removes nothing, so an extra option such as GENERATE_LIST would survive a second call; the
    // loops below therefore call gscxtz() first.
    void defaults() {
        for (auto [o, v] : {std::pair{"FORCE_LIST", "COMP"}, {"EXTRACT_COMPONENTS", "YES"},
                            {"PROCESS_LF_RELATIONS", "NO"}, {"PROCESS_LONG_FIELDS", "NO"}, {"IDENTIFICATION", "LOCAL"},
                            {"SYMB_VAR", "NONE"}, {"IF_SELECT_FAILS", "NEXT_COI"}, {"CUROUTSTREAM_CURSOR", "NEW"}})
            option(o, v);
    }
    // Takes an option out of the command.
    void drop_option(const std::string& name) {
        // Names are stored as 36 bytes padded with blanks, so the argument is padded the same way
        // before comparing. A name that is not present leaves the command as it was.
        qdb::cmd::Gsccxt& c = rec().cxt;
        for (int i = 0; i < c.nopt; ++i)
            if (std::string(c.name[i], 36) == qdb::fixed(name, 36)) {
                // Later entries move down one slot to keep slots 0 to nopt-1 without a gap.
                // Dropping FORCE_LIST, the first of the eight defaults, moves entries 1 to 7 into
                // 0 to 6 and leaves nopt at 7.
                for (int j = i + 1; j < c.nopt; ++j) {
                    std::memcpy(c.name[j - 1], c.name[j], 36);
                    std::memcpy(c.value[j - 1], c.value[j], 14);
                }
                --c.nopt;
                return;
            }
    }
    // The force list of the instances, each with the components given.
    std::vector<std::string> force_of_parts() {
        // Each instance record comes before the records of its components. The order matters: a
        // list that starts with a component is refused with 630, as the refusal cases show.
        return {desc("I1111111"), desc("I1111111", "P1111111", t_("PARTS"), "SIDPART1"),
                desc("I1111111", "N1111111", t_("NOTE"), "SIDNOTE1"), desc("I2222222"),
                desc("I2222222", "P2222222", t_("PARTS"), "SIDPART1")};
    }
    // What one call gives back: the function's return value, the code it stores through its
    // argument, and the code left in the detail area. They can differ: selecting nothing gives 0,
    // 90 and 90.
    struct Outcome {
        int result;
        int rc;
        int detail;
    };
    // Both error areas are cleared first so that a code left by an earlier case is not taken for
    // this one. rc starts at -1, so a call that never stores it fails the comparison with 0.
    Outcome run() {
        hr().detail.dbcod = 0;
        hr().service.dbcod = 0;
        int rc = -1;
        const int r = gspse3(&rc);
        return {r, rc, hr().detail.dbcod};
    }
};

TEST_P(Select3, ExtractsTheComponentsTheForceListNames) {
    const std::string part = t_("PARTS"), note = t_("NOTE"), lfr = t_("LFR");
    // Eleven records: 0 to 6 belong to I1111111 and 7 to 10 to I2222222. The cases below build
    // their expectations from these positions, so adding or moving a record here means changing
    // those indexes too.
    const std::vector<std::string> parts = {
        "D LOC_SELF I1111111 !0000000", "D APPLICAT I1111111 P1111111 " + part, "A $COID,$COMPID,PNAME,QTY",
        "R I1111111|P1111111|BOLT|3",   "D APPLICAT I1111111 N1111111 " + note, "A $COID,$COMPID,TXT",
        "R I1111111|N1111111|hello",    "D LOC_SELF I2222222 !0000000",         "D APPLICAT I2222222 P2222222 " + part,
        "A $COID,$COMPID,PNAME,QTY",     "R I2222222|P2222222|NUT|5"};
    const std::string lf_desc = "D LGFLDREL I1111111 L1111111 " + lfr;
    const std::string lf_da = "A $COID,$COMPID,$COMPID_FATHER,$CUR_ACC_MET,$CUR_ACC_MET_DATA";
    const std::string lf_row = "R I1111111|L1111111|P1111111|DBLFAIX|BIN PATH LF1";
    // An empty gen means that the generate list is not compared at all, not that it is expected to
    // be empty.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> options;
        std::vector<std::string> force;
        std::vector<std::string> out;
        std::vector<std::string> gen = {};  // the generate list, when the options ask for one
    };
    std::vector<std::string> with_relation = parts;
    // The long-field relation row of the part follows the instance's own components.
    with_relation.insert(with_relation.begin() + 7, {lf_desc, lf_da, lf_row});
    std::vector<std::string> with_long_field = with_relation;
    // The relation's three records now fill positions 7 to 9, so the long field goes in at 10,
    // right after the row that refers to it and before the description of I2222222.
    with_long_field.insert(with_long_field.begin() + 10,
                           {"D LNGFIELD I1111111 DBLFAIX BIN PATH LF1", "L info 288", "L first", "L second record"});
    // An empty out expects a stream that exists but holds no record, while "<open 560>" stands for
    // a stream that could not be opened. In the "by instance" case the list names P2222222 under
    // I1111111, yet the output has P1111111 and N1111111: the database decides the components, not
    // the list.
    const Case cases[] = {
        {"reference mode", {}, force_of_parts(), parts},
        // A generate list of instances: their own descriptions only.
        {"with a list of instances",
         {{"GENERATE_LIST", "COI"}},
         force_of_parts(),
         parts,
         {"D LOC_SELF I1111111 !0000000", "D LOC_SELF I2222222 !0000000"}},
        {"the relation's rows", {{"PROCESS_LF_RELATIONS", "YES"}}, force_of_parts(), with_relation},
        {"the long fields",
         {{"PROCESS_LF_RELATIONS", "YES"}, {"PROCESS_LONG_FIELDS", "YES"}},
         force_of_parts(),
         with_long_field},
        // A component that the database does not hold writes nothing, not even its instance.
        {"a row not found",
         {},
         {desc("I3333333"), desc("I3333333", "P9999999", t_("PARTS"), "SIDPART1")},
         {}},
        // Records of long fields in the force list are never references.
        {"a long field in the list",
         {},
         {desc("I2222222"), desc("I2222222", "P2222222", t_("PARTS"), "SIDPART1"),
          desc("I2222222", "X0000000", "", "        ").replace(67, 8, "LNGFIELD")},
         {"D LOC_SELF I2222222 !0000000", "D APPLICAT I2222222 P2222222 " + part, "A $COID,$COMPID,PNAME,QTY",
          "R I2222222|P2222222|NUT|5"}},
        {"an empty force list", {}, {}, {}},
        // Two components of one table share the cursor and its descriptor area.
        {"two components of one table",
         {},
         {desc("I4444444"), desc("I4444444", "N4444441", t_("NOTE"), "SIDNOTE1"),
          desc("I4444444", "N4444442", t_("NOTE"), "SIDNOTE1")},
         {"D LOC_SELF I4444444 !0000000", "D APPLICAT I4444444 N4444441 " + note, "A $COID,$COMPID,TXT",
          "R I4444444|N4444441|one", "D APPLICAT I4444444 N4444442 " + note, "R I4444444|N4444442|two"}},
        {"global identification", {{"IDENTIFICATION", "GLOBAL"}, {"PROCESS_LF_RELATIONS", "YES"}}, force_of_parts(),
         with_relation},
        // By instance: every component the database holds for it, but its long-field relation rows.
        {"by instance",
         {{"FORCE_LIST", "COI"}},
         {desc("I1111111"), desc("I1111111", "P2222222", t_("PARTS"), "SIDPART1"), desc("I3333333")},
         {"D LOC_SELF I1111111 !0000000", "D APPLICAT I1111111 P1111111 " + part, "A $COID,$COMPID,PNAME,QTY",
          "R I1111111|P1111111|BOLT|3", "D APPLICAT I1111111 N1111111 " + note, "A $COID,$COMPID,TXT",
          "R I1111111|N1111111|hello", "D LOC_SELF I3333333 !0000000", "D APPLICAT I3333333 N3333333 " + note,
          "A $COID,$COMPID,TXT", "R I3333333|N3333333|alone"}},
        {"by instance with its long fields",
         {{"FORCE_LIST", "COI"}, {"PROCESS_LF_RELATIONS", "YES"}, {"PROCESS_LONG_FIELDS", "YES"}},
         {desc("I1111111")},
         {"D LOC_SELF I1111111 !0000000", "D APPLICAT I1111111 P1111111 " + part, "A $COID,$COMPID,PNAME,QTY",
          "R I1111111|P1111111|BOLT|3", "D APPLICAT I1111111 N1111111 " + note, "A $COID,$COMPID,TXT",
          "R I1111111|N1111111|hello", lf_desc, lf_da, lf_row, "D LNGFIELD I1111111 DBLFAIX BIN PATH LF1",
          "L info 288", "L first", "L second record"}},
        // Excepted: a whole instance, or one component.
        {"an instance excepted",
         {{"SUBTRACT_LIST", "COI"}},
         force_of_parts(),
         std::vector<std::string>(parts.begin() + 7, parts.end())},
        {"a component excepted",
         {{"SUBTRACT_LIST", "COMP"}},
         force_of_parts(),
         {parts[0], parts[1], parts[2], parts[3], parts[7], parts[8], parts[9], parts[10]}},
        // Simulated: rows fetched, the output stream not even opened.
        {"simulated",
         {{"EXTRACT_COMPONENTS", "SIMULATE"}, {"GENERATE_LIST", "COMP"}},
         force_of_parts(),
         {"<open 560>"},
         {"D LOC_SELF I1111111 !0000000", "D APPLICAT I1111111 P1111111 " + part,
          "D APPLICAT I1111111 N1111111 " + note, "D LOC_SELF I2222222 !0000000",
          "D APPLICAT I2222222 P2222222 " + part}},
    };
    // Stored once for all cases; only those with PROCESS_LONG_FIELDS set to YES expect its records
    // in the output.
    store_long_field({"first", "second record"});
    variable("$SUBTRACT_LIST_STREAM", "SUB.STR");
    // One list serves both exception cases. With SUBTRACT_LIST at COI the instance record takes
    // out all of I1111111, records 0 to 6; with COMP the component record takes out only the note,
    // records 4 to 6.
    stream_of("SUB.STR", {desc("I1111111"), desc("I1111111", "N1111111", t_("NOTE"), "SIDNOTE1")});
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order counts: reset, then the defaults, then the options of the case, which
        // overwrite defaults of the same name.
        gscxtz();
        defaults();
        for (auto [o, v] : c.options) option(o, v);
        // A new name for each case, OUT1.STR, OUT2.STR and so on. The simulated case needs it: its
        // output must not exist, and a shared name would show the records of an earlier case.
        const std::string out = "OUT" + std::to_string(++k) + ".STR";
        variable("$CUROUTSTREAM", out);
        const std::string gen = "GEN" + std::to_string(k) + ".STR";
        variable("$GENERATE_LIST_STREAM", gen);
        stream_of("FORCE.STR", c.force);
        const Outcome o = run();
        EXPECT_EQ(o.result, 0) << o.detail << " " << qdbtest::first_param(hr().detail);
        EXPECT_EQ(o.rc, 0);
        EXPECT_EQ(records(out), c.out);
        if (!c.gen.empty()) {
            EXPECT_EQ(records(gen), c.gen);
        }
        // Both streams opened and closed.
        EXPECT_EQ(rec().rev.fist, (c.gen.empty() ? 0 : 1) + (c.out.size() == 1 ? 0 : 4));
    }
}

TEST_P(Select3, RefusalsAndSkippedInstances) {
    // The parameter is compared only when param is not empty; the three codes are compared in
    // every case.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> options;
        std::vector<std::string> force;
        Outcome expect;
        std::string param;
        std::vector<std::string> out;
    };
    const std::string part = t_("PARTS");
    // Expected codes are in the order of Outcome: result, rc, detail. Without a force list the
    // output stream is never created, whereas the later refusals leave it empty. When the view of
    // NOTE is missing and the next instance is taken, nothing of I1111111 is written, not even its
    // part, whose view is present.
    const Case cases[] = {
        {"no force list", {{"FORCE_LIST", ""}}, {desc("I2222222")}, {1, 3, 2020}, "FORCE_LIST", {"<open 560>"}},
        {"a list not beginning with an instance",
         {},
         {desc("I2222222", "P2222222", part, "SIDPART1")},
         {1, 5, 630},
         "FORCE_LIST_STREAMFORCE.STR",
         {}},
        // No instance has a component: reported, not failed.
        {"nothing selected", {{"FORCE_LIST", "COI"}}, {desc("I9999999")}, {0, 90, 90}, "", {}},
        // A table without its select view: by instance, the instance is left or the command fails;
        // by reference, the list's reader refuses the component.
        {"no view, next instance",
         {{"FORCE_LIST", "COI"}, {"IF_SELECT_FAILS", "NEXT_COI"}},
         {desc("I1111111"), desc("I2222222")},
         {0, 0, 0},
         "",
         {"D LOC_SELF I2222222 !0000000", "D APPLICAT I2222222 P2222222 " + part, "A $COID,$COMPID,PNAME,QTY",
          "R I2222222|P2222222|NUT|5"}},
        {"no view, the command fails",
         {{"FORCE_LIST", "COI"}, {"IF_SELECT_FAILS", "NEXT_COMM"}},
         {desc("I1111111"), desc("I2222222")},
         {1, 5, 715},
         "$VS_" + t_("NOTE"),
         {}},
        {"no view, by reference",
         {},
         {desc("I1111111"), desc("I1111111", "N1111111", t_("NOTE"), "SIDNOTE1")},
         {1, 5, 715},
         "$VS_" + t_("NOTE"),
         {}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gscxtz();
        defaults();
        for (auto [o, v] : c.options) {
            // An empty value means that the option must be absent rather than blank. The option
            // table is rebuilt from the defaults and the name taken out, which also discards
            // options set earlier in the same case, so such an entry has to come first.
            if (*v) option(o, v);
            else rec().cxt.nopt = 0, defaults(), drop_option(o);
        }
        // The title of the case controls its setup: renaming one so that it no longer starts with
        // "no view" would leave the variable in place.
        const bool no_view = std::string(c.what).starts_with("no view");
        if (no_view) drop_variable("$VS_" + t_("NOTE"));
        const std::string out = "BAD" + std::to_string(++k) + ".STR";
        variable("$CUROUTSTREAM", out);
        stream_of("FORCE.STR", c.force);
        const Outcome o = run();
        EXPECT_EQ(o.result, c.expect.result);
        EXPECT_EQ(o.rc, c.expect.rc);
        EXPECT_EQ(o.detail, c.expect.detail);
        if (!c.param.empty()) {
            EXPECT_EQ(qdbtest::first_param(hr().detail), c.param);
        }
        EXPECT_EQ(records(out), c.out);
        // Puts back the variable that the fixture's SetUp had set, so that the next case starts
        // with the view known. The checks above are EXPECTs, so a failing case still gets here.
        if (no_view) variable("$VS_" + t_("NOTE"), t_("NOTE"));
    }
}

// The trace of a selection by reference at routine level 3: the view check of the list's tables
// announces each call with its tag and code, and the names it works on.
TEST_P(Select3, ViewCheckIsTracedStepByStep) {
    variable("GSPVVS", "3");
    stream_of("FORCE.STR", force_of_parts());
    std::vector<std::string> got;
    // Keeps only the lines of GSPVVS, since other routines may trace during the same run. The sink
    // refers to the local vector, so the previous sink must be back before the test ends.
    auto prev = qdb::set_output_sink([&](int, std::string_view l) {
        if (l.starts_with("GSPVVS  -")) got.emplace_back(l);
        return true;
    });
    // Tracing is on only around the run, and goes off before the previous sink returns, so no
    // trace line reaches that sink.
    qdb::areas().dbtrac.level = 1;
    const Outcome o = run();
    qdb::areas().dbtrac.level = 0;
    qdb::set_output_sink(std::move(prev));
    drop_variable("GSPVVS");
    EXPECT_EQ(o.result, 0) << o.detail;
    const std::string part = t_("PARTS"), zero = qdb::fmt_i(0, 11);
    // Only the steps for PARTS are listed, although the force list also names NOTE. Codes are
    // printed 11 wide and the object name is padded to 27.
    const std::vector<std::string> lines = {
        "GSPVVS  -212- APPEL GSXF1R", "GSPVVS  -212- RC(GSXF1R)=" + zero, "GSPVVS  -218- EDBDES =*",
        "GSPVVS  -219- OBJNAM =" + qdb::fixed(part, 27), "GSPVVS  -231- APPEL DBPARG",
        "GSPVVS  -233- PARNAM=$VS_" + part, "GSPVVS  -231- RC(DBPARG)=*", "GSPVVS  -238- VUENAM=" + part,
        "GSPVVS  -246- APPEL GSVUOB", "GSPVVS  -246- RC(GSVUOB)=" + zero, "GSPVVS  -251- PARNAM=" + part + "- PARID=SIDPART1"};
    qdbtest::expect_in_order(got, lines);
}

// A component table named without its creator: the view name cannot be split into creator and
// view, and the query fails with the splitter's failure instead of a statement of stray bytes.
TEST_P(Select3, ComponentTableWithoutCreatorIsRefused) {
    // The structure is filled by hand and marked as held, because the rows in the database name
    // their tables with a creator and would not lead to this failure.
    qdb::cmd::Gscomm& c = rec().comm;
    c.structure.clear();
    c.structure_held = true;
    // Builds one structure row at fixed offsets: type at 0, sid at 8, table at 16, role at 43 and
    // parameter at 61 (8 + 8 + 27 + 18). The sid is copied as eight bytes, so it must have at
    // least that many. A failed ASSERT leaves only the lambda, not the test.
    const auto row = [](const char* sid, const char* table, const char* role, const char* parm) {
        std::string r(qdb::cmd::kRowLen, ' ');
        std::memcpy(r.data(), "TYPEPART", 8);
        std::memcpy(r.data() + 8, sid, 8);
        qdb::put_fixed(r.data() + 16, 27, table);
        qdb::put_fixed(r.data() + 43, 18, role);
        qdb::cmd::vc_put(r.data() + 61, 256, parm);
        int ier = 0;
        gswstr(r.data(), &ier, r.size());
        ASSERT_EQ(ier, 0);
    };
    row("SIDPART1", "PARTS", "CO_COMPONENT", "");
    // The parameter ties this row to the component table PARTS. In the fixture's schema both names
    // carry the creator; here neither does.
    row("SIDALLP1", "ALLP", "VCO_ALL_COMPONENTS", "PARTS");
    hr().service.dbcod = 0;
    int rc = 0;
    // Calls the query directly rather than through run(), so the service code is cleared above and
    // read from its own area. The last argument is the length of the instance name.
    EXPECT_EQ(gspsac("I1111111", &rc, 8), 1);
    EXPECT_EQ(rc, 100);
    EXPECT_EQ(hr().service.dbcod, 2070);
    // The text is taken by its stored length; a negative length is raised to 0, as it would
    // otherwise turn into a huge size.
    const std::string p(hr().service.dbparm.text, std::size_t(std::max<int>(0, hr().service.dbparm.len)));
    EXPECT_NE(p.find("DBSPLI"), std::string::npos) << p;
    EXPECT_NE(p.find(" CALLED BY GSPSAC"), std::string::npos) << p;
}

// Each of the four tests runs once per dialect, so an expectation has to hold on both databases.
INSTANTIATE_TEST_SUITE_P(Backends, Select3, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
