// DELETE of a component whose site program answers the delete with a warning: the row stays, the
// generate list holds neither it nor its instance, and the command answers 6 (some refused).
#include "host/binder/binder.h"
#include "qdbfront/cmdlang/tests/modify_fixture.h"

namespace {

using modtest::C;
using modtest::desc;
using modtest::Modify;

using Erco = int(const int*, const int*, const char*, const int*, const char*, qdb::Dbca*, int*, std::size_t,
                 std::size_t);
const host::Bound<Erco> dberco{"QDBFRONT", "DBERCO"};

int warnings = 0;  // deletes the program answered with its warning

// The program answers with a warning (diagnostic 2): the statement is refused with 105.
int warn(char*, char*, char*, char*, char*, char*, char*, char*, void*, qdb::Dbca* reply, std::size_t, std::size_t,
         std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    ++warnings;
    const int diag = 2, modified = 0, code = 0;
    int ierr = 0;
    dberco(&diag, &modified, qdb::fixed("CORW", 8).data(), &code, " ", reply, &ierr, 8, 1);
    return 0;
}
int entries(int* count, char* symbols, char* names, std::size_t, std::size_t) {
    *count = 1;
    qdb::put_fixed(symbols, 18, "CORW");
    qdb::put_fixed(names, 8, "CORW");
    return 0;
}

class DeleteWarning : public Modify {
protected:
    void SetUp() override {
        for (const char* m : {"corlib", "CORLIB"}) {
            host::binder::register_routine(m, "DBENTRY", reinterpret_cast<void*>(&entries));
            host::binder::register_routine(m, "CORW", reinterpret_cast<void*>(&warn));
        }
        warnings = 0;
        Modify::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The session's own symbols replace those the module served at the connection.
        dbpsym(qdb::fixed("CORW", 18).data(), "CORLIB  ", qdb::fixed("CORW", 8).data(), 18, 8, 8);
        two_instances();
        if (HasFatalFailure()) return;
        // Deletes from PIECE run the program first.
        ASSERT_EQ(sql("EXECUTE IMMEDIATE INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, "
                      "$SEQNO) VALUES ('" + env_ + "', 'PIECE', 'CATPIECE', '00000000', 'CO_COMPONENT', NULL, 1);"),
                  0)
            << why();
        ASSERT_EQ(sql("EXECUTE IMMEDIATE INSERT INTO QLMSYS.$COROUTINES ($COID, $TABLE, $CREATOR, $OPER, $MOMENT, "
                      "$SEQNO, $NAME, $CONDITION, $WORD, $TEXT) VALUES ('CATPIECE', 'PIECE', '" + env_ +
                      "', 'D', 'B', 1, 'CORW', NULL, 'W_CORW', 'TEXT OF CORW');"),
                  0)
            << why();
        ASSERT_EQ(sql("COMMIT WORK;"), 0);
    }
    void TearDown() override {
        Modify::TearDown();
        host::binder::unregister_module("corlib");
        host::binder::unregister_module("CORLIB");
    }
    std::string more_declarations() const override { return "VLKQLM.DBCONN.&ENV.MODULE STRING CORLIB\n"; }
};

TEST_P(DeleteWarning, AComponentWhoseDeleteIsAnsweredWithAWarningStaysAndIsNotListed) {
    options({{"FORCE_LIST", "COMP"}, {"GENERATE_LIST", "COMP"}}, false);
    stream("FORCE.STR", {C(desc("COI00001", "", "LOC_SELF")), C(desc("COI00001", "PIECE001", "APPLICAT", "", "P2"))});
    variable("$FORCE_LIST_STREAM", "FORCE.STR");
    stream("IN.STR", {});
    area()->dbcod = 0;
    int ier = -1;
    ASSERT_EQ(gspdel(&ier), 0) << why();
    EXPECT_EQ(ier, 6);
    EXPECT_EQ(warnings, 1);
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID"), (std::vector<std::string>{"COI00001|P1", "COI00001|P2", "COI00002|P3"}));
    EXPECT_EQ(descriptions("GEN.STR"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Backends, DeleteWarning, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
