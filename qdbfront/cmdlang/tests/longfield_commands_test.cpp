// IMPORT_LF, EXPORT_LF and DELETE_LF on long fields named by variables, on SQLite and on
// PostgreSQL: a long field imported then exported back gives the same bytes, its representation
// codes follow it, and missing variables or long fields are refused.
#include <functional>

#include "qdbfront/cmdlang/tests/modify_fixture.h"
#include "qdbfront/sql/tests/trace_lines.h"

namespace {

using modtest::Modify;

// Drives gsplfi, gsplfe and gsplfd through session variables, in place of arguments. A test stores
// a long field with write_lf, names the source, target or current field with reference, runs the
// command, then reads back the records, the file's bytes or the information row. Files and rows
// follow the transaction, so the commits and rollbacks between the steps are part of what is
// tested.
class LongFieldCommands : public Modify {
protected:
    // Writes a long field of the records given.
    void write_lf(const std::string& data, const std::vector<std::string>& records) {
        // Both areas start at zero. The code in g decides success; the one in l is only printed to
        // explain a failure.
        qdb::Dbca g{}, l{};
        // The routines take fixed-width names, here 8 and 18 characters, and the lengths of the
        // character arguments follow at the end of each call in the same order.
        const std::string acc = qdb::fixed("DBLFAIX", 8), op = qdb::fixed("TEST_WRITE", 18);
        const int n = int(data.size());
        dblfiw(acc.data(), op.data(), data.data(), &n, &g, &l, 8, 18, data.size());
        ASSERT_EQ(g.dbcod, 0) << l.dbcod;
        dblfow(acc.data(), op.data(), &g, &l, 8, 18);
        // An empty list skips the loop, so the field is opened and closed without a record; the
        // empty source test relies on this.
        for (const std::string& r : records) {
            const int len = int(r.size());
            dblfwr(acc.data(), op.data(), r.data(), &len, &g, &l, 8, 18, r.size());
            ASSERT_EQ(g.dbcod, 0) << l.dbcod;
        }
        // Closing mirrors opening: dblfcw ends what dblfow began, then dblfpw ends what dblfiw
        // began.
        dblfcw(acc.data(), op.data(), &g, &l, 8, 18);
        dblfpw(acc.data(), op.data(), &g, &l, 8, 18);
        ASSERT_EQ(g.dbcod, 0) << l.dbcod;
    }
    // Sets the pair of variables that names one long field. With "$SOURCE_ACCESS_METHOD" and "BIN
    // PATH SRC", the first variable holds DBLFAIX and "$SOURCE_ACCESS_METHOD_DATA" holds the
    // location. A later call with the same prefix replaces both.
    void reference(const std::string& prefix, const std::string& data) {
        variable(prefix, "DBLFAIX");
        variable(prefix + "_DATA", data);
    }
    // The three codes of a long field's information row, "-" for null.
    std::string codes(const std::string& data) { return info_row(data, "PAGE_CODE,FLOAT_CODE,ENDIANS_CODE"); }
};

TEST_P(LongFieldCommands, ImportThenExportGivesTheSameBytes) {
    // The second record exceeds what a 16-bit length can hold (65535) and just fills the
    // 70000-byte buffer of read_long_field, so a longer one would need a larger buffer there. The
    // third has an explicit length of 3 because its first byte is a null, which would otherwise
    // end the string.
    const std::vector<std::string> records = {"short", std::string(70000, '\x7f'), std::string("\0\xff\n", 3), "x"};
    write_lf("BIN PATH SRC", records);
    // Three different values, so that codes copied into the wrong column show up.
    ASSERT_EQ(sql("EXECUTE IMMEDIATE UPDATE QLMSYS.LF_INFO SET PAGE_CODE = 1, FLOAT_CODE = 2, ENDIANS_CODE = 3 "
                  "WHERE CUR_ACC_MET_DATA = 'BIN PATH SRC';"),
              0);
    reference("$SOURCE_ACCESS_METHOD", "BIN PATH SRC");
    reference("$TARGET_ACCESS_METHOD", "BIN PATH MID");
    // Starting at -1 makes a command that never sets its return code fail the check for 0.
    int rc = -1;
    ASSERT_EQ(gsplfi(&rc), 0) << why();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(read_lf("DBLFAIX", "BIN PATH MID"), records);
    EXPECT_EQ(codes("BIN PATH MID"), "1|2|3");
    // The import's target becomes the export's source, so BACK has passed through both commands.
    reference("$SOURCE_ACCESS_METHOD", "BIN PATH MID");
    reference("$TARGET_ACCESS_METHOD", "BIN PATH BACK");
    ASSERT_EQ(gsplfe(&rc), 0) << why();
    EXPECT_EQ(read_lf("DBLFAIX", "BIN PATH BACK"), records);
    EXPECT_EQ(codes("BIN PATH BACK"), "1|2|3");
    // The files' bytes too.
    EXPECT_EQ(lf_bytes("MID"), lf_bytes("SRC"));
    EXPECT_EQ(lf_bytes("BACK"), lf_bytes("SRC"));
}

TEST_P(LongFieldCommands, SourceWithoutCodesAndEmptySource) {
    write_lf("BIN PATH EMPTY", {});
    // Without its information row the source has no codes to hand on, which is the case wanted
    // here.
    ASSERT_EQ(sql("EXECUTE IMMEDIATE DELETE FROM QLMSYS.LF_INFO WHERE CUR_ACC_MET_DATA = 'BIN PATH EMPTY';"), 0);
    reference("$SOURCE_ACCESS_METHOD", "BIN PATH EMPTY");
    reference("$TARGET_ACCESS_METHOD", "BIN PATH COPY");
    int rc = -1;
    ASSERT_EQ(gsplfi(&rc), 0) << why();
    // An empty list means a readable field with no records; a field that cannot be read would give
    // nullopt and fail.
    EXPECT_EQ(read_lf("DBLFAIX", "BIN PATH COPY"), std::vector<std::string>{});
    // Three dashes mean that the target has an information row with null codes; a missing row
    // would read "no row".
    EXPECT_EQ(codes("BIN PATH COPY"), "-|-|-");
}

TEST_P(LongFieldCommands, DeleteGoesAtCommit) {
    write_lf("BIN PATH GONE", {"abc"});
    // The field must be committed first, or the rollback below would remove it along with the
    // deletion.
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    reference("$CURRENT_ACCESS_METHOD", "BIN PATH GONE");
    int rc = -1;
    ASSERT_EQ(gsplfd(&rc), 0) << why();
    EXPECT_EQ(rc, 0);
    // The rollback undoes the deletion, so the field is still readable and the same variables can
    // name it for the second gsplfd.
    ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
    EXPECT_EQ(read_lf("DBLFAIX", "BIN PATH GONE"), std::vector<std::string>{"abc"});
    ASSERT_EQ(gsplfd(&rc), 0) << why();
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    // False means nullopt, that is, unreadable; a field that exists without records would still
    // count as true.
    EXPECT_FALSE(read_lf("DBLFAIX", "BIN PATH GONE"));
}

// The site's exit on a deleted long field: its "not mine" (151) is no failure, any other is.
int exit_code = 0;
// Reports through the two areas and not through its return value. An exit_code of 151 leaves 10 in
// the statement area and 151 in the service area; 0 leaves both at 0. The code comes from a global
// because a plain function pointer carries no state.
int site_delete(void*, void*, void*, void* statement, void* service) {
    static_cast<qdb::Dbca*>(statement)->dbcod = exit_code == 0 ? 0 : 10;
    static_cast<qdb::Dbca*>(service)->dbcod = exit_code;
    return 0;
}

TEST_P(LongFieldCommands, DeleteFailsWithTheSitesExit) {
    host::binder::register_routine("HMQ01L", "SITEDM", reinterpret_cast<void*>(&site_delete));
    // Binds the name DBLFDM to SITEDM in HMQ01L, so that the call gsplfd makes to DBLFDM lands in
    // site_delete. The fixture's TearDown drops the module again.
    dbpsym(qdb::fixed("DBLFDM", 18).data(), "HMQ01L  ", qdb::fixed("SITEDM", 8).data(), 18, 8, 8);
    write_lf("BIN PATH GONE", {"abc"});
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    reference("$CURRENT_ACCESS_METHOD", "BIN PATH GONE");
    struct Case {
        int code, result, rc;
    };
    // Code 77 must come back as result 1 with rc 77, while 151 must look just like 0.
    for (const Case& c : {Case{0, 0, 0}, Case{151, 0, 0}, Case{77, 1, 77}}) {
        SCOPED_TRACE(c.code);
        exit_code = c.code;
        int rc = -1;
        EXPECT_EQ(gsplfd(&rc), c.result);
        EXPECT_EQ(rc, c.rc) << why();
        // Brings the committed field back, so that the next case again has something to delete.
        ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
    }
    exit_code = 0;
}

// The step lines of the commands at their routine level: each variable's read and each call on the
// long field with its tag, the names and values from level 3.
TEST_P(LongFieldCommands, StepsAreTracedWithTheirTags) {
    write_lf("BIN PATH TR", {"abc"});
    const std::string i11_0 = qdb::fmt_i(0, 11);
    struct Case {
        const char* what;
        std::function<int(int*)> command;
        const char* routine;
        int level;
        std::vector<std::string> lines;
    };
    // Order matters: import and export both read "BIN PATH TR", so the delete comes last. In the
    // import, the second pass through step -349- gets 10 and 155 once the single record is copied,
    // and the closing steps follow. The number after "<" is the length of the text before it, such
    // as 22 for $CURRENT_ACCESS_METHOD.
    const Case cases[] = {
        {"import", gsplfi, "GSPLFI", 2,
         {"GSPLFI  -205- APPEL DBSVRR:", "GSPLFI  -211- RC(DBSVRR)=" + i11_0, "GSPLFI  -224- APPEL DBSVRR:",
          "GSPLFI  -230- RC(DBSVRR)=" + i11_0, "GSPLFI  -248- APPEL DBSVRR:", "GSPLFI  -254- RC(DBSVRR)=" + i11_0,
          "GSPLFI  -267- APPEL DBSVRR:", "GSPLFI  -273- RC(DBSVRR)=" + i11_0, "GSPLFI  -291- APPEL DBLFIR",
          "GSPLFI  -295- RC(DBLFIR)=" + i11_0 + i11_0, "GSPLFI  -304- APPEL DBLFIW", "GSPLFI  -320- APPEL DBLFOR",
          "GSPLFI  -331- APPEL DBLFOW", "GSPLFI  -349- APPEL DBLFRE", "GSPLFI  -378- APPEL DBLFRE",
          "GSPLFI  -390- APPEL DBLFWR", "GSPLFI  -394- RC(DBLFWR)=" + i11_0 + i11_0, "GSPLFI  -349- APPEL DBLFRE",
          "GSPLFI  -353- RC(DBLFRE)=" + qdb::fmt_i(10, 11) + qdb::fmt_i(155, 11), "GSPLFI  -425- APPEL DBLFCW",
          "GSPLFI  -436- APPEL DBLFCR", "GSPLFI  -451- APPEL DBLFPW", "GSPLFI  -462- APPEL DBLFPR",
          "GSPLFI  -465- RC(DBLFPR)=" + i11_0 + i11_0}},
        {"export",
         [&](int* rc) {
             // The import has already filled TR2, so the export is given a target of its own; the
             // source stays TR.
             reference("$TARGET_ACCESS_METHOD", "BIN PATH TR3");
             return gsplfe(rc);
         },
         "GSPLFE", 2,
         {"GSPLFE  -210- APPEL DBSVRR:", "GSPLFE  -229- APPEL DBSVRR:", "GSPLFE  -253- APPEL DBSVRR:",
          "GSPLFE  -273- APPEL DBSVRR:", "GSPLFE  -321- APPEL DBLFIR", "GSPLFE  -420- APPEL DBLFWR",
          "GSPLFE  -492- APPEL DBLFPR", "GSPLFE  -495- RC(DBLFPR)=" + i11_0 + i11_0}},
        {"delete", gsplfd, "GSPLFD", 3,
         {"GSPLFD  -166- APPEL DBSVRR:", "GSPLFD  -168- CIDENT=$CURRENT_ACCESS_METHOD<" + qdb::fmt_i(22, 11),
          "GSPLFD  -172- RC(DBSVRR)=" + i11_0, "GSPLFD  -175- CVALUE=DBLFAIX<" + qdb::fmt_i(7, 11),
          "GSPLFD  -185- APPEL DBSVRR:", "GSPLFD  -187- CIDENT=$CURRENT_ACCESS_METHOD_DATA<*",
          "GSPLFD  -191- RC(DBSVRR)=" + i11_0, "GSPLFD  -194- CVALUE=BIN PATH TR<" + qdb::fmt_i(11, 11),
          "GSPLFD  -208- APPEL DBLFDE:", "GSPLFD  -211- RC(DBLFDE)=" + i11_0 + i11_0, "GSPLFD  -219- APPEL DBLFDM:",
          "GSPLFD  -222- RC(DBLFDM)=*"}},
    };
    reference("$SOURCE_ACCESS_METHOD", "BIN PATH TR");
    reference("$TARGET_ACCESS_METHOD", "BIN PATH TR2");
    reference("$CURRENT_ACCESS_METHOD", "BIN PATH TR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The trace level of a routine is a variable bearing the routine's name, for instance
        // GSPLFI set to 2.
        variable(c.routine, std::to_string(c.level));
        std::vector<std::string> got;
        // The sink receives only a view, so each line is copied into got.
        auto prev = qdb::set_output_sink([&](int, std::string_view l) {
            got.emplace_back(l);
            return true;
        });
        qdb::areas().dbtrac.level = 1;
        int rc = -1;
        c.command(&rc);
        // Tracing stops and the former sink returns before the checks, because the lambda refers
        // to got, which dies with this pass.
        qdb::areas().dbtrac.level = 0;
        qdb::set_output_sink(std::move(prev));
        EXPECT_EQ(rc, 0) << why();
        qdbtest::expect_in_order(got, c.lines);
    }
}

TEST_P(LongFieldCommands, Refusals) {
    write_lf("BIN PATH SRC", {"abc"});
    struct Case {
        const char* what;
        int (*proc)(int*);
        std::vector<std::pair<std::string, std::string>> vars;
        int rc;
        std::string param;
    };
    // A missing variable gives 715 with its name as first parameter. A missing long field gives
    // 410, and its empty param skips the parameter check.
    const Case cases[] = {
        {"import without target data",
         gsplfi,
         {{"$SOURCE_ACCESS_METHOD", "DBLFAIX"}, {"$SOURCE_ACCESS_METHOD_DATA", "BIN PATH SRC"},
          {"$TARGET_ACCESS_METHOD", "DBLFAIX"}},
         715,
         "$TARGET_ACCESS_METHOD_DATA"},
        {"export without source", gsplfe, {{"$TARGET_ACCESS_METHOD", "DBLFAIX"}}, 715, "$SOURCE_ACCESS_METHOD"},
        {"delete without data", gsplfd, {{"$CURRENT_ACCESS_METHOD", "DBLFAIX"}}, 715, "$CURRENT_ACCESS_METHOD_DATA"},
        {"import of a long field that is not there",
         gsplfi,
         {{"$SOURCE_ACCESS_METHOD", "DBLFAIX"}, {"$SOURCE_ACCESS_METHOD_DATA", "BIN PATH NONE"},
          {"$TARGET_ACCESS_METHOD", "DBLFAIX"}, {"$TARGET_ACCESS_METHOD_DATA", "BIN PATH NEW"}},
         410,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int ier = 0;
        // Dropping and recreating the local pool clears the variables of the case before;
        // otherwise "export without source" would find the source set by the first case.
        gspltd(&ier);
        gspltc(&ier);
        for (const auto& [n, v] : c.vars) variable(n, v);
        // Cleared so that the code compared below can only come from this command.
        area()->dbcod = 0;
        int rc = -1;
        EXPECT_EQ(c.proc(&rc), 1);
        EXPECT_EQ(rc, c.rc) << why();
        EXPECT_EQ(area()->dbcod, c.rc);
        if (!c.param.empty()) {
            EXPECT_EQ(qdbtest::first_param(*area()), c.param);
        }
    }
    // The import refused with 410 must not leave a target behind.
    EXPECT_FALSE(read_lf("DBLFAIX", "BIN PATH NEW"));
}

INSTANTIATE_TEST_SUITE_P(Backends, LongFieldCommands,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres), qdbtest::dialect_name);

}  // namespace
