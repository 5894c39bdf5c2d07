// An UPDATE of a long-field group loses no stored long field and says when its long field could
// not be written; a DELETE that is rolled back leaves every long field its rows name.
#include "qdbfront/cmdlang/tests/modify_fixture.h"

namespace {

using modtest::C;
using modtest::desc;
using modtest::instance;
using modtest::join;
using modtest::long_field;
using modtest::Modify;
using modtest::Rec;

class UpdateLongFieldReference : public Modify {
protected:
    // COI00001 with its relation row L1 -> "BIN PATH D1" {"one"}, COI00002 with L2 -> "BIN PATH D2" {"two"}.
    void SetUp() override {
        Modify::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        options({{"PROCESS_LONG_FIELDS", "YES"}});
        ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 1}}),
                                        long_field("COI00001", "L1", "BIN PATH D1", {"one"}),
                                        instance("COI00002", {{"P3", 3}}),
                                        long_field("COI00002", "L2", "BIN PATH D2", {"two"})})),
                  0)
            << why();
        ASSERT_EQ(sql("COMMIT WORK;"), 0);
    }
    // UPDATE of L1's group, the stream naming `data` as its long field with new contents.
    int update_l1(const std::string& data) {
        std::vector<Rec> g = long_field("COI00001", "L1", data, {"new", "contents"});
        g[0] = C(desc("COI00001", "PIECELF1", "LGFLDREL", "", "L1"));
        options({{"PROCESS_LONG_FIELDS", "YES"}}, false);
        return command(gspupd, join({{C(desc("COI00001", "", "LOC_SELF"))}, g}));
    }
    // Each relation row with what its long field reads: "L1=one", "L2=two", "L1=<missing>".
    std::vector<std::string> owners() {
        std::vector<std::string> out;
        for (const std::string& r : rows("PIECELF", "$COMPID,$CUR_ACC_MET_DATA")) {
            const auto lf = read_lf("DBLFAIX", r.substr(r.find('|') + 1));
            std::string got = lf ? "" : "<missing>";
            if (lf)
                for (const std::string& s : *lf) got += (got.empty() ? "" : ",") + s;
            out.push_back(r.substr(0, r.find('|')) + "=" + got);
        }
        return out;
    }
};

// The stream gives L1 a reference naming a file that is already stored: the file another committed
// row owns, under its own name or under its absolute name in the store ("<store>/" below), or L1's
// own file spelt another way (the driver trims the name and maps "UNIX PATH id" and "BIN PATH id"
// to one file). Whatever UPDATE answers, and whether the transaction is then
// committed or rolled back, each row must still read its own contents or L1 the new ones.
TEST_P(UpdateLongFieldReference, ANewReferenceNamingAStoredFileLosesNothing) {
    for (const std::string given : {"BIN PATH D2", "BIN PATH <store>/D2", "BIN PATH  D1", "UNIX PATH D1"}) {
        for (const char* end : {"ROLLBACK WORK;", "COMMIT WORK;"}) {
            SCOPED_TRACE(given + ", then " + end);
            TearDown();
            SetUp();
            ASSERT_FALSE(HasFatalFailure());
            std::string data = given;
            if (const auto at = data.find("<store>/"); at != std::string::npos)
                data.replace(at, 8, (dir_ / "lf").string() + "/");
            const int r = update_l1(data);
            const std::string said = std::to_string(r) + ", " + why();
            ASSERT_EQ(sql(end), 0);
            const std::vector<std::string> now = owners();
            ASSERT_EQ(now.size(), 2u);
            EXPECT_TRUE(now[0] == "L1=one" || now[0] == "L1=new,contents") << now[0] << " (UPDATE answered " << said << ")";
            EXPECT_EQ(now[1], "L2=two") << "(UPDATE answered " << said << ")";
        }
    }
}

// The long field of the group cannot be written (the driver refuses the name, or the stream ends
// after the relation row): the command DBCA holds the error, so UPDATE must not answer success.
TEST_P(UpdateLongFieldReference, ALongFieldThatCannotBeWrittenFailsTheCommand) {
    for (const char* data : {"BIN PATH ../x", "cut short"}) {
        SCOPED_TRACE(data);
        int r = 0;
        if (std::string_view(data) == "cut short") {
            std::vector<Rec> g = long_field("COI00001", "L1", "BIN PATH D7", {});
            g[0] = C(desc("COI00001", "PIECELF1", "LGFLDREL", "", "L1"));
            g.resize(3);  // the relation row's description, descriptor and data, and no long field
            options({{"PROCESS_LONG_FIELDS", "YES"}}, false);
            r = command(gspupd, join({{C(desc("COI00001", "", "LOC_SELF"))}, g}));
        } else {
            r = update_l1(data);
        }
        EXPECT_NE(area()->dbcod, 0) << "the case no longer fails in the long-field layer";
        EXPECT_NE(r, 0) << "UPDATE answered 0 with " << why();
        ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
    }
}

// A relation row whose access method is not one of the file methods but whose data names a stored
// file ("DBLFQLM" / "BIN PATH D2"). DELETE of its instance, then ROLLBACK: the row is back, and so
// must be the file it names; the driver must not delete a file outside the transaction.
TEST_P(UpdateLongFieldReference, ARolledBackDeleteKeepsTheFileOfARowWithAnotherMethod) {
    qdb::drv::DbError e;
    const bool pg = GetParam() == qdbtest::Dialect::Postgres;
    const std::string t = pg ? "\"" + env_ + "\".\"PIECELF\"" : "\"" + env_ + ".PIECELF\"";
    ASSERT_EQ(qdb::drv::driver().be->execImmediate(
                  "UPDATE " + t + " SET \"$CUR_ACC_MET\" = 'DBLFQLM ' WHERE \"$COMPID\" = 'L2      '", e),
              qdb::drv::Rc::Ok)
        << e.message;
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    options({{"FORCE_LIST", "COI"}, {"PROCESS_LONG_FIELDS", "YES"}}, false);
    stream("FORCE.STR", {C(desc("COI00002", "", "LOC_SELF"))});
    variable("$FORCE_LIST_STREAM", "FORCE.STR");
    stream("IN.STR", {});
    area()->dbcod = 0;
    int ier = -1;
    const int r = gspdel(&ier);
    const std::string said = std::to_string(r) + "/" + std::to_string(ier) + ", " + why();
    ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
    EXPECT_EQ(owners(), (std::vector<std::string>{"L1=one", "L2=two"})) << "(DELETE answered " << said << ")";
}

// A relation group whose row is not stored, under IF_COMP_NOT_FOUND NEXT_COMP: the group is passed
// over, its long field written nowhere; cut short after the relation row, the command fails.
TEST_P(UpdateLongFieldReference, AGroupWithoutItsRowIsPassedOver) {
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "cut short");
        std::vector<Rec> g = long_field("COI00001", "L9", "BIN PATH D9", {"nine"});
        g[0] = C(desc("COI00001", "PIECELF1", "LGFLDREL", "", "L9"));
        if (!whole) g.resize(3);
        options({{"PROCESS_LONG_FIELDS", "YES"}, {"IF_COMP_NOT_FOUND", "NEXT_COMP"}}, false);
        const int r = command(gspupd, join({{C(desc("COI00001", "", "LOC_SELF"))}, g}));
        if (whole) EXPECT_EQ(r, 0) << why();
        else EXPECT_NE(r, 0);
        ASSERT_EQ(sql("COMMIT WORK;"), 0);
        EXPECT_EQ(owners(), (std::vector<std::string>{"L1=one", "L2=two"}));
        EXPECT_EQ(lf_files(), (std::set<std::string>{"D1", "D2"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, UpdateLongFieldReference,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres), qdbtest::dialect_name);

}  // namespace
