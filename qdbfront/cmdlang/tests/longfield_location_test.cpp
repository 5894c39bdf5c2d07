// A long field's location comes from the input stream or from a stored relation row: one that
// leads out of the long-field folder is refused, on SQLite and on PostgreSQL, and the file it
// names is neither written nor deleted.
#include "qdbfront/cmdlang/tests/modify_fixture.h"

namespace {

using modtest::C;
using modtest::D;
using modtest::desc;
using modtest::instance;
using modtest::join;
using modtest::long_field;
using modtest::Modify;
namespace fs = std::filesystem;

// Places a file with known text beside the long-field folder, then runs the insert and delete
// commands with locations that lead to it. After each command and its commit, the file's text and
// the listing of its directory must be as SetUp left them.
class LongFieldLocation : public Modify {
protected:
    void SetUp() override {
        Modify::SetUp();
        // A skip or fatal failure in the base only ends the base's SetUp, so it has to be tested
        // here before dir_ is used.
        if (IsSkipped() || HasFatalFailure()) return;
        outside_ = dir_ / "outside";
        fs::create_directories(outside_);
        fs::create_directories(dir_ / "lf");
        std::ofstream(outside_ / "victim", std::ios::binary) << kSecret;
        // The link lies inside the folder but leads out of it, so "door/victim" reaches the file
        // with no ".." in its text.
        fs::create_directory_symlink(outside_, dir_ / "lf" / "door");
    }
    // Locations of the file outside, each by another way out.
    std::vector<std::string> hostile() const {
        // Absolute paths under both prefixes, a relative climb, a path that starts with the
        // folder's own name before climbing out, and the link. The fourth would pass a comparison
        // of leading text alone.
        const std::string victim = (outside_ / "victim").string();
        return {"UNIX PATH " + victim, "BIN PATH " + victim, "UNIX PATH ../outside/victim",
                "UNIX PATH " + (dir_ / "lf").string() + "/../outside/victim", "UNIX PATH door/victim"};
    }
    // Gives an empty string when the file is gone, so one comparison with kSecret catches both
    // overwriting and deletion.
    std::string victim() const {
        std::ifstream f(outside_ / "victim", std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    std::set<std::string> outside_files() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(outside_)) out.insert(e.path().filename());
        return out;
    }

    static inline const std::string kSecret = "not a long field";
    fs::path outside_;
};

TEST_P(LongFieldLocation, InsertWritesNothingOutsideTheFolder) {
    int n = 0;
    for (const std::string& where : hostile()) {
        SCOPED_TRACE(where);
        ++n;
        // Each location gets its own instance, COI00001 to COI00005. The name fills its 8
        // characters only while n has one digit.
        const std::string coi = "COI0000" + std::to_string(n);
        options({{"PROCESS_LONG_FIELDS", "YES"}});
        command(gspins, join({instance(coi, {{"P" + std::to_string(n), 2}}), long_field(coi, "L1", where, {"evil"})}));
        EXPECT_NE(area()->dbcod, 0);
        // Committing makes final whatever the command left pending before the outside directory is
        // examined.
        ASSERT_EQ(sql("COMMIT WORK;"), 0);
        EXPECT_EQ(victim(), kSecret);
        EXPECT_EQ(outside_files(), std::set<std::string>{"victim"});
    }
    // A location inside the folder is still written.
    options({{"PROCESS_LONG_FIELDS", "YES"}});
    // Shows that the refusals above do not extend to every path: "sub" lies within the folder, and
    // the test does not create it beforehand.
    ASSERT_EQ(command(gspins, join({instance("COI00009", {{"P9", 2}}), long_field("COI00009", "L9", "UNIX PATH sub/F9",
                                                                                  {"kept"})})),
              0)
        << why();
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    EXPECT_EQ(read_lf("DBLFAIX", "UNIX PATH sub/F9"), std::vector<std::string>{"kept"});
}

TEST_P(LongFieldLocation, DeleteRemovesNothingOutsideTheFolder) {
    int n = 0;
    for (const std::string& where : hostile()) {
        SCOPED_TRACE(where);
        const std::string home = "BIN PATH D" + std::to_string(++n);
        // Each pass stores the same identifiers again, so the earlier rows must go. wipe removes
        // rows and not files, hence the new name in home for each pass.
        wipe("PIECE");
        wipe("PIECELF");
        options({{"PROCESS_LONG_FIELDS", "YES"}});
        ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 2}}),
                                        long_field("COI00001", "L1", home, {"one"})})),
                  0)
            << why();
        ASSERT_EQ(sql("COMMIT WORK;"), 0);
        // The stored row is made to name the file outside, as a damaged or hostile database would.
        const bool pg = GetParam() == qdbtest::Dialect::Postgres;
        // PostgreSQL takes the environment as a schema, while SQLite has a single table name with
        // a dot inside the quotes.
        const std::string t = pg ? "\"" + env_ + "\".\"PIECELF\"" : "\"" + env_ + ".PIECELF\"";
        qdb::drv::DbError e;
        auto& d = qdb::drv::driver();
        // No WHERE is needed, as the table was emptied above and holds only the row L1.
        ASSERT_EQ(d.be->execImmediate("UPDATE " + t + " SET \"$CUR_ACC_MET_DATA\" = '" + where + "'", e),
                  qdb::drv::Rc::Ok)
            << e.message;
        ASSERT_EQ(d.be->commit(e), qdb::drv::Rc::Ok);
        // The false leaves out the two defaults that options adds for inserts, GEN_NEW_COID and
        // IF_INSERT_FAILS.
        options({{"FORCE_LIST", "COI"}, {"PROCESS_LONG_FIELDS", "YES"}}, false);
        stream("FORCE.STR", {C(desc("COI00001", "", "LOC_SELF"))});
        variable("$FORCE_LIST_STREAM", "FORCE.STR");
        // gspdel is called directly and not through command, so the input stream is emptied here;
        // it would otherwise still hold the records of the insert.
        stream("IN.STR", {});
        int ier = -1;
        gspdel(&ier);
        // Deleted long-field files go at commit, so a wrong deletion would only show after this.
        sql("COMMIT WORK;");
        EXPECT_EQ(victim(), kSecret);
        EXPECT_EQ(outside_files(), std::set<std::string>{"victim"});
        // Removing the link itself would leave the victim intact, so it is checked separately.
        EXPECT_TRUE(fs::is_symlink(dir_ / "lf" / "door"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LongFieldLocation,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
