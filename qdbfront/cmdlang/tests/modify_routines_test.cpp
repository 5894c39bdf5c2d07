// The steps of DELETE and UPDATE called on their own, on SQLite and on PostgreSQL: the component
// reader's answers and the positions it hands back, one row deleted through its view, and the
// checking and execution passes of UPDATE instance by instance.
#include "qdbfront/cmdlang/modify.h"
#include "qdbfront/cmdlang/tests/modify_fixture.h"

namespace {

using modtest::B;
using modtest::C;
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
using qdb::cmd::rec;
namespace mod = qdb::cmd::mod;

// Fixture whose rows come from two_instances(): P1 and P2 under COI00001 and P3 under COI00002 in
// PIECE. Its parameter is the SQL dialect, so each test runs once for each backend listed at the
// end.
class Steps : public Modify {
protected:
    void SetUp() override {
        Modify::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be asked about here before rows are loaded.
        if (IsSkipped() || HasFatalFailure()) return;
        two_instances();
    }
    // The current description on the force list's record of that number (0: the next one).
    int position(const std::string& flist, int number) {
        // With 0 the second argument asks for the next record in sequence; otherwise the record is
        // fetched by its number. A failed read is reported with EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        const mod::Read r = mod::read(flist, number == 0, number);
        EXPECT_EQ(r.e, 0);
        mod::to_cdescr(r);
        return r.number;
    }
};

// Walks two instances by hand in the order the routines expect: make the instance's own record
// current, gather its components with gspcom, then delete them with gsscom. The second round
// starts from the number the first one handed back.
TEST_P(Steps, DeleteComponentReaderDeletesOneInstanceAndPointsAtTheNext) {
    options({{"FORCE_LIST", "COMP"}, {"GENERATE_LIST", "COMP"}}, false);
    const std::string own1 = desc("COI00001", "", "LOC_SELF"), own2 = desc("COI00002", "", "LOC_SELF");
    const std::string p2 = desc("COI00001", "PIECE001", "APPLICAT", "", "P2");
    const std::string p3 = desc("COI00002", "PIECE001", "APPLICAT", "", "P3");
    // Record 1 is the stream's head, so own1 is record 2, p2 is 3, own2 is 4 and p3 is 5.
    stream("FORCE.STR", {C(own1), C(p2), C(own2), C(p3)});
    const std::string flist = qdb::fixed("FORCE.STR", 19), glist = qdb::fixed("GEN.STR", 19);
    // Mode 1 opens a stream that is read and mode 2 the list that is written.
    ASSERT_EQ(mod::open_stream(flist, 1), 0) << why();
    ASSERT_EQ(mod::open_stream(glist, 2), 0) << why();
    // With list mode 2 the generate list receives the instance's own record and its components'
    // records, which is why all four descriptions are expected at the end.
    mod::state().list_mode = 2;

    int number = position(flist, 0), end = -1, answer = -1;
    // gspcom gets a copy of the position because it takes a pointer it may write through; gsscom
    // must still be given the number of the instance's own record.
    int at = number;
    gspcom(flist.data(), &at, &end, &answer, 19);
    ASSERT_EQ(answer, 0) << why();
    EXPECT_EQ(end, 0);
    int nocorl = -1, ier = -1;
    gsscom(flist.data(), glist.data(), &number, &end, &nocorl, &ier, 19, 19);
    EXPECT_EQ(ier, 0) << why();
    EXPECT_EQ(end, 0);
    EXPECT_EQ(number, 4);  // the next instance's own record, after the stream's head
    EXPECT_EQ(nocorl, 2);  // the instance's own record heads the generate list
    // Only P2 is gone: P1 belongs to the same instance but is not named on the force list.
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID"), (std::vector<std::string>{"COI00001|P1", "COI00002|P3"}));

    // The last instance: the reader meets the end of the stream.
    position(flist, number);
    // The current description was set again from record 4 just before, so both routines now work
    // on COI00002.
    at = number;
    gspcom(flist.data(), &at, &end, &answer, 19);
    ASSERT_EQ(answer, 0) << why();
    gsscom(flist.data(), glist.data(), &number, &end, &nocorl, &ier, 19, 19);
    EXPECT_EQ(ier, 0) << why();
    EXPECT_EQ(end, 1);
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID"), std::vector<std::string>{"COI00001|P1"});
    mod::close_stream(flist);
    mod::close_stream(glist);
    // The list holds both instances in stream order. The expected texts are cut to 83 characters,
    // the length at which descriptions() returns them.
    EXPECT_EQ(descriptions("GEN.STR"), (std::vector<std::string>{own1.substr(0, 83), p2.substr(0, 83),
                                                                 own2.substr(0, 83), p3.substr(0, 83)}));
}

// The reader's answer, and the instance number it hands back: the instance's own record stays the
// one named unless the walk ends at another instance's own record.
TEST_P(Steps, DeleteComponentReaderAnswersAndInstanceNumber) {
    options({{"FORCE_LIST", "COMP"}, {"GENERATE_LIST", "COMP"}}, false);
    const Rec own1 = C(desc("COI00001", "", "LOC_SELF")), p2 = C(desc("COI00001", "PIECE001", "APPLICAT", "", "P2"));
    const Rec p3 = C(desc("COI00002", "PIECE001", "APPLICAT", "", "P3"));
    // One force list and what gsscom must answer for it: ier is 8 when the instance has no
    // component to delete and 0 when it has one.
    struct Case {
        const char* what;
        std::vector<Rec> force;
        int ier, end, number;
    };
    // The instance's own record is number 2 throughout. Only in the second case does the walk stop
    // on another own record, record 3, and hand that back; a foreign component at record 3 or 4
    // leaves the answer at 2.
    const Case cases[] = {
        {"the stream ends", {own1}, 8, 1, 2},
        {"the next instance begins", {own1, C(desc("COI00002", "", "LOC_SELF"))}, 8, 0, 3},
        {"another instance's component follows", {own1, p3}, 8, 0, 2},
        {"the stream ends after a component", {own1, p2}, 0, 1, 2},
        {"another instance's component follows a component", {own1, p2, p3}, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stream("FORCE.STR", c.force);
        const std::string flist = qdb::fixed("FORCE.STR", 19), glist = qdb::fixed("GEN.STR", 19);
        ASSERT_EQ(mod::open_stream(flist, 1), 0) << why();
        // List mode 0 writes no generate list, so its stream need not be opened and nocorl must
        // keep the -7 it was given.
        mod::state().list_mode = 0;
        int number = position(flist, 0), end = -1, nocorl = -7, ier = -1;
        if (c.ier == 0) {
            // The gathering checks the components' views first, as the walk does.
            int at = number, g = -1;
            gspcom(flist.data(), &at, &end, &g, 19);
            ASSERT_EQ(g, 0) << why();
        }
        gsscom(flist.data(), glist.data(), &number, &end, &nocorl, &ier, 19, 19);
        EXPECT_EQ(ier, c.ier) << why();
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(nocorl, -7);  // nothing written
        // Three rows exist at the start. The cases answering 0 delete P2 and leave two; those
        // answering 8 leave all three.
        EXPECT_EQ(rows("PIECE", "$COID,$COMPID").size(), c.ier == 0 ? 2u : 3u);
        mod::close_stream(flist);
        // Undoes the deletion so that the next case finds the three rows again.
        ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
    }
}

// Stream names handed in at their own length are those names blank-padded.
TEST_P(Steps, DeleteWalkTakesStreamNamesOfTheirOwnLength) {
    options({{"FORCE_LIST", "COMP"}}, false);
    stream("FORCE.STR", {C(desc("COI00001", "", "LOC_SELF")), C(desc("COI00001", "PIECE001", "APPLICAT", "", "P2"))});
    const std::string flist = "FORCE.STR", glist = "GEN.STR";
    // The stream is opened under its name padded to 19, while the walk below is given 9 and 7
    // characters. It can only find the open stream if it pads the name itself.
    ASSERT_EQ(mod::open_stream(qdb::fixed(flist, 19), 1), 0) << why();
    const int glslot = 0, subslot = 0;
    int iretco = -1;
    // gsdcom runs the whole walk in one call, so no record is made current beforehand as the
    // step-by-step tests must do.
    gsdcom(flist.data(), glist.data(), &glslot, &subslot, &iretco, flist.size(), glist.size());
    EXPECT_EQ(iretco, 0) << why();
    mod::close_stream(qdb::fixed(flist, 19));
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID"), (std::vector<std::string>{"COI00001|P1", "COI00002|P3"}));
}

// A component whose deletion view is not usable, under each value of IF_DELETE_FAILS.
TEST_P(Steps, DeleteGatheringUnderIfDeleteFails) {
    // Points the deletion view of PIECE at a view that does not exist, so gathering P2 has to fail
    // in each case below.
    variable("$VD_" + env_ + ".PIECE", "NOSUCH.VIEW");
    struct Case {
        const char* value;
        int iretco, stst, error;
        const char* param;
    };
    // NEXT_COI gives up this instance only: answer 6 with no error and stst left at 0. NEXT_COMM
    // ends the command with 14, stst 1 and error 910. A value that is neither ends it too, but
    // with error 2999.
    const Case cases[] = {{"NEXT_COI", 6, 0, 0, ""}, {"NEXT_COMM", 14, 1, 910, ""}, {"BOGUS", 14, 1, 2999, "PB ORSPAR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        options({{"FORCE_LIST", "COMP"}, {"IF_DELETE_FAILS", c.value}}, false);
        stream("FORCE.STR", {C(desc("COI00001", "", "LOC_SELF")), C(desc("COI00001", "PIECE001", "APPLICAT", "", "P2"))});
        const std::string flist = qdb::fixed("FORCE.STR", 19);
        ASSERT_EQ(mod::open_stream(flist, 1), 0) << why();
        // Cleared in each round, since the NEXT_COI case expects 0 and must not see an earlier
        // error.
        area()->dbcod = 0;
        int at = position(flist, 0), end = -1, iretco = -1;
        gspcom(flist.data(), &at, &end, &iretco, 19);
        EXPECT_EQ(iretco, c.iretco);
        EXPECT_EQ(rec().rev.stst, c.stst);
        EXPECT_EQ(rec().rev.next, 1);
        EXPECT_EQ(area()->dbcod, c.error) << why();
        if (c.error == 2999) {
            EXPECT_EQ(qdbtest::first_param(*area()), c.param);
            // The routine name is a field of 8 characters, blank-padded, so it is taken by length
            // and compared with its blanks.
            EXPECT_EQ(std::string(area()->dbrtn, 8), "GSPCOM  ");
        }
        mod::close_stream(flist);
    }
}

// gsdele is given only the view; which row to delete it takes from the current description in the
// shared record.
TEST_P(Steps, DeleteOneRowThroughItsView) {
    const std::string view = qdb::fixed(env_ + ".PIECE", 27);
    struct Case {
        const char* row;
        int result, stst;
    };
    // P2 exists and is deleted with result 0. P9 does not exist, which gives 445 and sets stst to
    // 1.
    for (const Case& c : {Case{"P2", 0, 0}, Case{"P9", 445, 1}}) {
        SCOPED_TRACE(c.row);
        // Reset for each row, as the expected stst of 0 would otherwise depend on what ran before.
        rec().rev.stst = 0;
        const std::string d = desc("COI00001", "PIECE001", "APPLICAT", "", c.row);
        // Copies no more than 348 bytes; a shorter description leaves the rest of the field as it
        // was.
        std::memcpy(rec().comm.cdescr, d.data(), std::min<std::size_t>(d.size(), 348));
        int result = -1;
        gsdele(view.data(), &result, 27);
        EXPECT_EQ(result, c.result) << why();
        EXPECT_EQ(rec().rev.stst, c.stst);
    }
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID"), (std::vector<std::string>{"COI00001|P1", "COI00002|P3"}));
}

// Each instance is first checked by gsupva and then changed by gsupex, both starting from the
// number of its own record. The next instance is taken up only after the first has been executed.
TEST_P(Steps, UpdateCheckThenExecuteEachInstance) {
    options({{"GENERATE_LIST", "COMP"}}, false);
    const std::string own1 = desc("COI00001", "", "LOC_SELF"), own2 = desc("COI00002", "", "LOC_SELF");
    const std::string p1 = desc("COI00001", "PIECE001", "APPLICAT", "", "P1");
    const std::string p3 = desc("COI00002", "PIECE001", "APPLICAT", "", "P3");
    // Each instance takes four records: own, component, column description and data. After the
    // head these are records 2 to 5 and 6 to 9, so the own records are 2 and 6.
    stream("IN.STR", {C(own1), C(p1), B(dbda("PIECE", kPieceColumns)), D(piece_data("????????", "????????", 10, "ten")),
                      C(own2), C(p3), B(dbda("PIECE", kPieceColumns)), D(piece_data("????????", "????????", 30, "x"))});
    const std::string in = qdb::fixed("IN.STR", 19), glist = qdb::fixed("GEN.STR", 19);
    ASSERT_EQ(mod::open_stream(in, 1), 0) << why();
    ASSERT_EQ(mod::open_stream(glist, 2), 0) << why();
    mod::state().list_mode = 2;
    // Makes record 2 current for the first pass. The loop does no such read for the second one, so
    // it relies on the execution pass having moved on to record 6.
    mod::Read first = mod::read(in, true);
    ASSERT_EQ(first.e, 0);
    mod::to_cdescr(first);

    struct Pass {
        int coi;   // the instance's own record
        int next;  // the record the execution pass hands back
        int end, nocorl;
    };
    // The first pass stops at own record 6. The second meets the end of the stream, so its number
    // stays 6. On the generate list, own1 is record 2 and p1 is 3, which puts own2 at 4.
    for (const Pass& p : {Pass{2, 6, 0, 2}, Pass{6, 6, 1, 4}}) {
        SCOPED_TRACE(p.coi);
        int at = p.coi, end = -1, irecod = -1;
        gsupva(in.data(), &at, &end, &irecod, 19);
        ASSERT_EQ(irecod, 0) << why();
        // The checking pass leaves its verdict in the shared state, apart from the return code.
        EXPECT_EQ(std::string(mod::state().gsupvv, 2), "OK");
        // The caller clears the end flag; the pass only sets it.
        int number = p.coi, nocorl = -1;
        end = 0;
        irecod = -1;
        gsupex(in.data(), glist.data(), &number, &end, &nocorl, &irecod, 19, 19);
        EXPECT_EQ(irecod, 0) << why();
        EXPECT_EQ(number, p.next);
        EXPECT_EQ(end, p.end);
        EXPECT_EQ(nocorl, p.nocorl);
    }
    mod::close_stream(in);
    mod::close_stream(glist);
    // N and TXT come from the data records, while the rows keep their keys although the data
    // carries question marks in their place. P2 is named by no record and stays as it was.
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID,N,TXT"),
              (std::vector<std::string>{"COI00001|P1|10|ten", "COI00001|P2|2|-", "COI00002|P3|30|x"}));
    EXPECT_EQ(descriptions("GEN.STR"), (std::vector<std::string>{own1.substr(0, 83), p1.substr(0, 83),
                                                                 own2.substr(0, 83), p3.substr(0, 83)}));
}

// A command without PROCESS_LONG_FIELDS cannot say what becomes of a long-field group; with "NO"
// the group is passed over, here to the end of the stream.
TEST_P(Steps, UpdateLongFieldGroupUnderItsOption) {
    struct Case {
        const char* value;
        int iretco, error, end;
    };
    for (const Case& c : {Case{"", 14, 2020, 0}, Case{"NO", 0, 0, 1}}) {
        SCOPED_TRACE(c.value);
        options({{"PROCESS_LONG_FIELDS", c.value}}, false);
        // The stream holds only the long-field group; the instance's own description is passed to
        // gsuplg as an argument instead.
        stream("IN.STR", long_field("COI00001", "L1", "BIN PATH D9", {"new"}));
        const std::string in = qdb::fixed("IN.STR", 19);
        ASSERT_EQ(mod::open_stream(in, 1), 0) << why();
        // The group's first description has to be current before gsuplg is called.
        position(in, 0);
        const std::string own = desc("COI00001", "", "LOC_SELF");
        // end starts at 0 because the first case expects it untouched, while passing over the
        // group must set it to 1.
        int count = 0, first = -1, next = -1, end = 0, iretco = -1;
        area()->dbcod = 0;
        gsuplg(in.data(), "GEN.STR", own.data(), &count, &first, &next, &end, &iretco, 19, 7, own.size());
        EXPECT_EQ(iretco, c.iretco);
        EXPECT_EQ(area()->dbcod, c.error) << why();
        if (c.error != 0) {
            EXPECT_EQ(qdbtest::first_param(*area()), "PROCESS_LONG_FIELDS");
            EXPECT_EQ(std::string(area()->dbrtn, 8), "GSUPLG  ");
        }
        // Neither case processes a group, so the count stays 0 and PIECELF is still empty after
        // the loop.
        EXPECT_EQ(count, 0);
        EXPECT_EQ(end, c.end);
        mod::close_stream(in);
    }
    EXPECT_EQ(rows("PIECELF", "$COID,$COMPID"), std::vector<std::string>{});
}

// An instance whose first change is a long-field group: the execution pass hands back where its
// own record went on the generate list, and the instance's number stays its own.
class LongFieldSteps : public Modify {
protected:
    // Loads the data of one_long_field() in place of the two instances, with the same guard
    // against a skipped or failed base SetUp.
    void SetUp() override {
        Modify::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        one_long_field();
    }
};

TEST_P(LongFieldSteps, UpdateExecutionGivesTheInstanceRecordOfALongFieldGroup) {
    options({{"PROCESS_LONG_FIELDS", "YES"}, {"GENERATE_LIST", "COI"}}, false);
    std::vector<Rec> g = long_field("COI00001", "L1", "BIN PATH D9", {"new"});
    // Replaces the first record of the group with the description of a long-field component, L1 of
    // PIECELF1.
    g[0] = C(desc("COI00001", "PIECELF1", "LGFLDREL", "", "L1"));
    std::vector<Rec> p1 = {C(desc("COI00001", "PIECE001", "APPLICAT", "", "P1")), B(dbda("PIECE", kPieceColumns)),
                           D(piece_data("????????", "????????", 5, "five"))};
    // An ordinary component follows the group, so the test also shows that execution carries on
    // after the long field.
    stream("IN.STR", join({{C(desc("COI00001", "", "LOC_SELF"))}, g, p1}));
    const std::string in = qdb::fixed("IN.STR", 19), glist = qdb::fixed("GEN.STR", 19);
    ASSERT_EQ(mod::open_stream(in, 1), 0) << why();
    ASSERT_EQ(mod::open_stream(glist, 2), 0) << why();
    // List mode 1 lists instances only: the stream names two components, yet a single record is
    // expected on the list.
    mod::state().list_mode = 1;
    mod::Read first = mod::read(in, true);
    ASSERT_EQ(first.e, 0);
    mod::to_cdescr(first);
    int at = first.number, end = 0, irecod = -1;
    gsupva(in.data(), &at, &end, &irecod, 19);
    ASSERT_EQ(irecod, 0) << why();
    int number = first.number, nocorl = -1;
    end = 0;
    irecod = -1;
    gsupex(in.data(), glist.data(), &number, &end, &nocorl, &irecod, 19, 19);
    EXPECT_EQ(irecod, 0) << why();
    // There is no second instance, so the pass runs to the end of the stream.
    EXPECT_EQ(end, 1);
    EXPECT_EQ(nocorl, 2);  // the instance's own record heads the generate list
    EXPECT_EQ(number, first.number);  // no other instance began
    mod::close_stream(in);
    mod::close_stream(glist);
    const std::vector<std::string> list = descriptions("GEN.STR");
    // Must be fatal, as the next line reads the first element.
    ASSERT_EQ(list.size(), 1u);
    // The eight characters from offset 67 of a description tell an instance's own record,
    // LOC_SELF, from a component's.
    EXPECT_EQ(list[0].substr(67, 8), "LOC_SELF");
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID,N,TXT"), std::vector<std::string>{"COI00001|P1|5|five"});
}

// Without an instantiation the parameterised tests would not run; dialect_name supplies the
// backend's part of each test name.
INSTANTIATE_TEST_SUITE_P(Backends, LongFieldSteps,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, Steps,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
