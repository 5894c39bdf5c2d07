// Environment and connection queries, and the user profile that the connect loads into pool
// "$QLMI" when the environment's description asks for it (on both backends).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/sql/queries.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using qdb::Dbca;
using qdbtest::first_param;
using qdbtest::trimmed;

TEST(Queries, ConnectionQueriesWithoutEnvironment) {
    char env[8];
    std::memset(env, 'x', 8);
    Dbca d{};
    dbqucn(env, &d, 8);
    EXPECT_EQ(std::string(env, 8), std::string(8, ' '));
    EXPECT_EQ(d.dbcod, 73);
    int flag = -1;
    dbquin(&flag);
    EXPECT_EQ(flag, 0);
    char os[8];
    int code = 0;
    dbquos(os, &code, 8);
    EXPECT_EQ(std::string(os, 8), "AIX     ");
    EXPECT_EQ(code, 2);
}

TEST(Queries, ProcessEnvironmentVariable) {
    ::setenv("QDB_SQL19_LONG", std::string(300, 'v').c_str(), 1);
    ::setenv("QDB_SQL19_SHORT", "abc", 1);
    char value[400];
    struct Case {
        std::string name;
        int length, vallen;
    };
    const Case cases[] = {
        {"QDB_SQL19_LONG", 14, 255},
        {"QDB_SQL19_SHORTXYZ", 15, 3},  // only LENGTH characters of the name count
        {"QDB_SQL19_NONE", 14, 0},
        {"QDB_SQL19_SHORT", -4, 0},     // a negative length names nothing
    };
    for (const Case& c : cases) {
        std::memset(value, '#', sizeof value);
        int vallen = -1;
        dbqeix(c.name.data(), &c.length, value, &vallen, c.name.size(), sizeof value);
        EXPECT_EQ(vallen, c.vallen) << c.name;
        EXPECT_EQ(value[vallen], '#') << c.name;  // nothing written beyond the value
    }
}

TEST(Queries, CharacterMode) {
    struct Case {
        int charset, mode, answer;
    };
    const Case cases[] = {{0, 5, 0}, {1, 0, 1}, {1, 5, 2}, {2, 0, 3}, {2, 5, 4}, {7, 0, 5}, {7, 5, 6}};
    for (const Case& c : cases) EXPECT_EQ(qdb::sql::character_mode(c.charset, c.mode), c.answer) << c.charset;
    int nummod = -1;
    dbqcar(&nummod);
    EXPECT_EQ(nummod, 0);  // no double-byte language installed
}

TEST(Queries, ListItems) {
    struct Case {
        std::string list;
        int first, max, count;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"A,B,C", 2, 5, 2, {"B", "C"}},
        {"A,B,C", 1, 2, 2, {"A", "B"}},
        {"A,B,C", 1, 0, 0, {}},
        {" B C , D ", 1, 5, 2, {"BC", "D"}},
        {"A,B,", 1, 5, 2, {"A", "B"}},
        {"A,,B", 1, 5, 3, {"A", "", "B"}},
        {"   ", 1, 5, 0, {}},
        {"NAME_LONGER_THAN_EIGHTEEN,X", 1, 5, 2, {"NAME_LONGER_THAN_E", "X"}},
    };
    for (const Case& c : cases) {
        std::vector<char> list(2 + 100, ' ');
        host::store_be16(list.data(), std::uint16_t(c.list.size()));
        std::memcpy(list.data() + 2, c.list.data(), c.list.size());
        char names[5][18];
        std::memset(names, '#', sizeof names);
        int count = -1, err = -1;
        dbqlst(list.data(), &c.first, &c.max, &count, &names[0][0], &err, list.size(), 18);
        EXPECT_EQ(err, 0) << c.list;
        ASSERT_EQ(count, c.count) << c.list;
        for (int i = 0; i < count; ++i) EXPECT_EQ(trimmed(std::string(names[i], 18)), c.names[i]) << c.list;
        if (count < 5) {
            EXPECT_EQ(names[count][0], '#') << c.list;
        }
        // The list comes back without its trailing blanks.
        EXPECT_EQ(qdb::vc_prefix(list.data()), int(trimmed(c.list).size())) << c.list;
    }
}

class Profile : public qdbtest::Connected {
protected:
    using Quin = int(int*);
    using SvRe = int(char*, const char*, const int*, char*, const int*, int*, Dbca*, std::size_t, std::size_t,
                     std::size_t);
    static inline const host::Bound<Quin> dbquin_m{"QDBFRONT", "DBQUIN"};
    static inline const host::Bound<SvRe> dbsvre_m{"QDBFRONT", "DBSVRE"};

    // Disconnects and connects a second environment whose description asks for the profile.
    void reconnect_with_profile() {
        ASSERT_EQ(run("COMMIT WORK;"), 0);
        dbdisc(&ca);
        connected_ = false;
        env2_ = env_ + "P";
        ASSERT_TRUE(host::decl::load_text("[VLKQLM]\nVLKQLM.DBCONN." + env2_ + ".PROFILE STRING YES\n"));
        dbconn(env2_.c_str(), &ca, env2_.size());
        connected_ = true;
    }
    std::string pool_value(const char* name) {
        char pool[27], value[64];
        qdb::put_fixed(pool, 27, "$QLMI");
        const int lident = int(std::strlen(name)), lmax = 64;
        int lr = 0;
        Dbca d{};
        dbsvre_m(pool, name, &lident, value, &lmax, &lr, &d, 27, std::strlen(name), sizeof value);
        if (d.dbcod != 0) return "<" + std::to_string(d.dbcod) + ">";
        return std::string(value, std::size_t(std::clamp(lr, 0, 64)));
    }
    std::string env2_;
};

TEST_P(Profile, RowsOfTheUserBecomePoolVariables) {
    QDB_CONNECT();
    for (const char* v : {"(USER, '$PROF_COLOUR', 'BLUE')", "(USER, '$PROF_SIZE', 'A LONGER VALUE, WITH A COMMA')",
                          "('NOBODY', '$PROF_OTHER', 'NOT MINE')"})
        ASSERT_EQ(run(std::string("EXECUTE IMMEDIATE INSERT INTO QLMSYS.$PROFILE ($USERID, $ATTRIBUTE, $VALUE) VALUES ") + v + ";"), 0)
            << first_param(detail);
    reconnect_with_profile();
    EXPECT_EQ(ca.dbcod, 0) << first_param(ca);
    EXPECT_EQ(pool_value("$PROF_COLOUR"), "BLUE");
    EXPECT_EQ(pool_value("$PROF_SIZE"), "A LONGER VALUE, WITH A COMMA");
    EXPECT_NE(pool_value("$PROF_OTHER"), "NOT MINE");
    // The loader's cursor and label are gone: the same cursor name can be declared again.
    EXPECT_EQ(run("DECLARE $QLM_DBGLPR_C CURSOR FOR SELECT $VALUE FROM QLMSYS.$PROFILE;"), 0) << first_param(detail);
    EXPECT_EQ(run("PURGE $QLM_DBGLPR_C;"), 0);
}

TEST_P(Profile, UserWithoutRowsLeavesTheEnvironmentConnected) {
    QDB_CONNECT();
    reconnect_with_profile();
    EXPECT_EQ(ca.dbcod, 1650);
    int flag = 0;
    dbquin_m(&flag);
    EXPECT_EQ(flag, 1);
    dbconn(env2_.c_str(), &ca, env2_.size());
    EXPECT_EQ(ca.dbcod, 0);  // the same environment: at once, without loading again
}

// A NULL value never takes the value of the row fetched before it: the pool refuses the empty
// value and the load reports it, the other rows still loaded.
TEST_P(Profile, NullValueIsNotThePreviousRows) {
    QDB_CONNECT();
    for (const char* v : {"(USER, '$PROF_A', 'BLUE')", "(USER, '$PROF_B', NULL)", "(USER, '$PROF_C', 'RED')"})
        ASSERT_EQ(run(std::string("EXECUTE IMMEDIATE INSERT INTO QLMSYS.$PROFILE ($USERID, $ATTRIBUTE, $VALUE) VALUES ") + v + ";"), 0)
            << first_param(detail);
    reconnect_with_profile();
    EXPECT_EQ(ca.dbcod, 767);
    EXPECT_NE(first_param(ca).find("$PROF_B"), std::string::npos) << first_param(ca);
    EXPECT_EQ(pool_value("$PROF_A"), "BLUE");
    EXPECT_EQ(pool_value("$PROF_B"), "<769>");
    EXPECT_EQ(pool_value("$PROF_C"), "RED");
}

INSTANTIATE_TEST_SUITE_P(Backends, Profile, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
