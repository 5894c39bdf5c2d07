// Pool variables of the session, through the module as other modules reach it: written, read with
// the name fallbacks, listed, deleted, and kept in the pool that a kind chooses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdvarvws/tests/pool_session.h"

namespace {

using qdb::Dbca;

using PoolVariables = pdvtest::PoolSession;
using pdvtest::lp;
using pdvtest::lp_text;

TEST_P(PoolVariables, WrittenAndReadInThePoolOfTheirKind) {
    const std::string global = global_pool();
    ASSERT_FALSE(global.empty());
    make_pool("%" + global);
    struct Case {
        int kind;
        const char* name;
    };
    for (const Case& c : {Case{2, "$VIEWS_T"}, Case{0, "$PROJECT"}, Case{-1, "$BUF01"}}) {
        EXPECT_EQ(write(c.kind, c.name, std::string("value of ") + c.name), 0) << c.kind;
        EXPECT_EQ(read(c.kind, c.name), std::string("value of ") + c.name) << c.kind;
        // The pool that was "GLOBAL" is so again.
        EXPECT_EQ(global_pool(), global) << c.kind;
    }
    // Each in its own pool.
    EXPECT_EQ(read(2, "$PROJECT"), "ier 16277");
    // $VIEWS_T was written with kind 2, so kind 0 misses it; $PROJECT was written with kind 0, so
    // kinds 2 and -1 miss it.
    EXPECT_EQ(read(0, "$VIEWS_T"), "ier 16277");
    EXPECT_EQ(read(-1, "$PROJECT"), "ier 16277");
    drop_pool("%" + global);
}

TEST_P(PoolVariables, ReadFallsBackByPrefix) {
    ASSERT_EQ(write(2, "$QUERY_X", "query"), 0);
    ASSERT_EQ(write(2, "$INSERTS_Y", "inserts"), 0);
    struct Case {
        const char* name;
        const char* expected;
    };
    // $RESULT_X is found as $QUERY_X, and both $RESULTS_Y and $QUERYS_Y as $INSERTS_Y. Only the
    // prefix changes: nothing is stored with the ending Z, so those reads end in 16277.
    const Case cases[] = {
        {"$RESULT_X", "query"}, {"$RESULTS_Y", "inserts"}, {"$QUERYS_Y", "inserts"},
        {"$QUERY_Z", "ier 16277"}, {"$RESULT_Z", "ier 16277"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(2, c.name), c.expected) << c.name;
    // The error names the last name tried and the pool.
    guerjo();
    // guerjo runs just before, so the pending error belongs to this read. $RESULTS_Z was asked
    // for, but the message must name its fallback $INSERTS_Z.
    read(2, "$RESULTS_Z");
    EXPECT_EQ(host::pending_error(), 16277);
    const std::string m = host::error_message(16277);
    EXPECT_NE(m.find("$INSERTS_Z"), std::string::npos) << m;
}

TEST_P(PoolVariables, LengthsOfNamesAndValues) {
    // "0 " takes the whole rest of the argument, trailing blanks included.
    const std::string name = "0 $PADDED  ";
    const std::string value = lp("padded");
    const int kind = 2;
    int ier = 0;
    // Read as a binary length, the characters "0 " would be 0x3020, or 12320, far past the 11
    // bytes given. The name stored is the nine characters from $ on, so the read below has to pass
    // both trailing blanks.
    ASSERT_EQ(dmparw(&kind, name.data(), value.data(), &ier, name.size(), value.size()), 0);
    EXPECT_EQ(read(2, "$PADDED  "), "padded");
    // A negative stored length is refused.
    std::string bad = lp("$X");
    // Two FF bytes are -1 as a signed 16-bit length.
    bad[0] = bad[1] = '\xFF';
    EXPECT_EQ(dmparw(&kind, bad.data(), value.data(), &ier, bad.size(), value.size()), 1);
    EXPECT_EQ(ier, 16410);
    // A value longer than the argument's room is cut to it.
    const std::string long_value(300, 'v');
    ASSERT_EQ(write(2, "$LONG", long_value), 0);
    // A room of 202 less the two length bytes leaves 200 characters. The read after it still gets
    // all 300, so the cut touches the copy and not the stored value.
    EXPECT_EQ(read(2, "$LONG", 202), std::string(200, 'v'));
    EXPECT_EQ(read(2, "$LONG"), long_value);
    // The fixed-string read.
    char fixed_name[64], fixed_value[1024];
    host::copy_out("$LONG", fixed_name, 64);
    int length = 0;
    ASSERT_EQ(dmparr2(&kind, fixed_name, fixed_value, &length, &ier, 64, 1024), 0);
    EXPECT_EQ(length, 300);
    EXPECT_EQ(std::string(fixed_value, 300), long_value);
    EXPECT_EQ(std::string(fixed_value + 300, 724), std::string(724, ' '));
    // A name the conversion refuses: 16410, traced from level 2.
    std::vector<std::string> lines;
    host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    host::dmtrace::set_level(2);
    host::journal::fail("DBC2VF", 1);
    EXPECT_EQ(dmparr2(&kind, fixed_name, fixed_value, &length, &ier, 64, 1024), 1);
    // The sink holds lines by reference and would outlast the test, so it is taken out while lines
    // still exists.
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink({});
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(lines, (std::vector<std::string>{"DMT -> DMPARR2 (pool)", "DMT    SEQ 9410", "DMT    SEQ 9900",
                                               "DMT <- DMPARR2 ERROR 16410"}));
}

TEST_P(PoolVariables, ListedDeletedAndRewound) {
    const int kind = 0;
    char name[64], value[1024];
    int ln = 0, lv = 0, ier = 0;
    EXPECT_EQ(dmparf(&kind, name, &ln, value, &lv, &ier, 64, 1024), 2);  // empty
    ASSERT_EQ(write(0, "$A", "1"), 0);
    ASSERT_EQ(write(0, "$B", "22"), 0);
    std::vector<std::string> seen;
    for (int pass = 0; pass < 2; ++pass) {
        // 0 means a variable was delivered, 2 that the list has ended. The rewind after each pass
        // makes the second pass start at $A again.
        int r = 0;
        while ((r = dmparf(&kind, name, &ln, value, &lv, &ier, 64, 1024)) == 0)
            seen.push_back(std::string(name, std::size_t(ln)) + "=" + std::string(value, std::size_t(lv)));
        EXPECT_EQ(r, 2);
        EXPECT_EQ(dmparb(&kind, &ier), 0);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"$A=1", "$B=22", "$A=1", "$B=22"}));
    const std::string a = lp("$A");
    EXPECT_EQ(dmpard(&kind, a.data(), &ier, a.size()), 0);
    EXPECT_EQ(read(0, "$A"), "ier 16277");
    EXPECT_EQ(dmpard(&kind, a.data(), &ier, a.size()), 1);
    EXPECT_NE(ier, 0);
}

TEST_P(PoolVariables, UnknownKindIsReportedAndUsesTheGlobalPool) {
    host::journal::record(true);
    testing::internal::CaptureStdout();
    // Kind 5 is none of 2, 0 and -1, yet the write succeeds: the complaint goes to standard
    // output, and the read with kind 2 below finds the value.
    EXPECT_EQ(write(5, "$FIVE", "5"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(host::journal::count("MSGVER"), 1);
    EXPECT_NE(out.find("DMPARR  : INVALID POOL ; 5 999"), std::string::npos) << out;
    EXPECT_EQ(read(2, "$FIVE"), "5");
}

TEST_P(PoolVariables, PoolOfAnEnvironmentDropped) {
    char env[8];
    static const host::Bound<int(char*, Dbca*, std::size_t)> dbqucn{"QDBFRONT", "DBQUCN"};
    Dbca ca{};
    dbqucn(env, &ca, 8);
    const std::string pool = "CFG." + std::string(host::rtrim(std::string_view(env, 8)));
    make_pool(pool);
    host::Fixed<27> p(pool);
    // Creating the pool again serves as the test for its presence: 761 says it exists, 0 that it
    // had gone. The later call therefore makes the pool anew, and drop_pool has to follow it.
    dbsvcr(p.data(), &ca, 27);
    ASSERT_EQ(int(ca.dbcod), 761);  // it is there
    int ier = 0;
    // The argument holds only the part before the point; the pool dropped is the one with the
    // environment's name after it.
    EXPECT_EQ(dmpdpo("CFG     ", &ier, 8), 0);
    dbsvcr(p.data(), &ca, 27);
    EXPECT_EQ(int(ca.dbcod), 0);  // made anew: it was gone
    drop_pool(pool);
    host::journal::fail("CRKCCT", 3);
    EXPECT_EQ(dmpdpo("CFG     ", &ier, 8), 1);
    EXPECT_EQ(ier, 16410);
}

// Each TEST_P above runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, PoolVariables,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
