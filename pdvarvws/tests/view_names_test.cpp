// View macros on a real database (SQLite, and PostgreSQL beside the private server of scripts/pg):
// defined once per table with the site's override or the default reference, resolved in the
// statements the executor runs, refused for names that are not names, and the dictionary's
// environment put back on every path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/globals/globals.h"
#include "pdsqlcor/tests/error_params.h"
#include "pdvarvws/tests/pool_session.h"

namespace {

using pdvtest::lp;
using pdvtest::lp_text;
using pdvtest::fixed;

// Runs the view-name routines against a real database and checks the dictionary variables and
// environment they leave. Each test writes variables into the pool of kind 2, calls a routine
// bound by module and name, and reads the resulting variable back. Set-up comes first, as the
// expected values are built from the session's environment, which it makes current. The failure
// journal and the dictionary are state shared by the tests, so set-up resets both before it
// creates tables and pools. Tests that change the environment on purpose assert where it ends up.
class ViewNames : public pdvtest::PoolSession {
protected:
    using View = int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t);
    using Cpvu = int(const char*, const char*, char*, int*, std::size_t, std::size_t, std::size_t);
    using Verv = int(const char*, const char*, char*, int*, std::size_t, std::size_t, std::size_t);
    using Join = int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t);
    using Defs = int(const char*, int*, std::size_t);
    using Exec = int(const char*, void*, std::size_t);
    using LabW = int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t, std::size_t);
    // Character arguments carry no terminator that counts: their lengths follow by value at the
    // end of the call, in the order of the arguments.
    static inline const host::Bound<View> dmgcvu{"PDVARVWS", "DMGCVU"};
    static inline const host::Bound<View> dmgcvv{"PDVARVWS", "DMGCVV"};
    static inline const host::Bound<Cpvu> dbcpvu{"PDVARVWS", "DBCPVU"};
    static inline const host::Bound<Verv> dmverv{"PDVARVWS", "DMVERV"};
    static inline const host::Bound<Join> dmgcvw{"PDVARVWS", "DMGCVW"};
    static inline const host::Bound<Defs> dmgcdf{"PDVARVWS", "DMGCDF"};
    static inline const host::Bound<Exec> dmexec{"PDSQLCOR", "DMEXEC"};
    static inline const host::Bound<LabW> dmlabw{"PDSQLCOR", "DMLABW"};

    void SetUp() override {
        // Both resets come before the first host call, so that neither a failure injected by an
        // earlier test nor its environment reaches the set-up.
        host::journal::reset();
        host::dmdict::reset();
        QDB_CONNECT("CREATE TABLE &ENV.ROWS (X INTEGER);\nCREATE TABLE &ENV.OTHER (X INTEGER);\n");
        make_pool("%%VELKA");
        home = env_ + ".";
        const int zero = 0;
        int ier = 0;
        // The environment's reference is its name with a period, padded to 27; home keeps it
        // unpadded, as host::dmdict::current() gives it.
        const std::string q = fixed(home, 27);
        ASSERT_EQ(dmccev(&zero, q.data(), &ier, 27), 0);
        clear_global();
    }
    void TearDown() override {
        host::dmdict::reset();
        PoolSession::TearDown();
    }
    int view(const std::string& env, const std::string& table, const std::string& mode, int* ier,
             const host::Bound<View>& routine = dmgcvu) {
        // Environment and table are padded to their fixed widths of 8 and 18, but the mode goes at
        // its own length. The -1 shows up in the checks of ier if the routine stores nothing
        // there.
        const std::string e = fixed(env, 8), t = fixed(table, 18);
        *ier = -1;
        return routine(e.data(), t.data(), mode.data(), ier, 8, 18, mode.size());
    }
    // The dictionary as the test left it: its own environment current, no declaration in force.
    void dictionary_unchanged() {
        // Both are needed: the environment may be right again while a declaration made on the way
        // is still in force.
        EXPECT_EQ(host::dmdict::current(), home);
        EXPECT_EQ(host::dmdict::declarations(), 0);
    }
    // X of the rows of a table, through the executor and a label.
    std::vector<int> rows(const std::string& from) {
        std::vector<int> out;
        qdbtest::Da da(1);
        // One column, an integer (type 496) of 4 bytes. The descriptor is bound to the label
        // VIEW_ROWS, by which the FETCH below names it.
        da.type(0, 496, 4);
        char ep[1440] = {};
        // The area is two blocks of 720 bytes, and each one starts with its own "DBCA".
        std::memcpy(ep, "DBCA", 4);
        std::memcpy(ep + 720, "DBCA", 4);
        const int len = int(qdb::sqlda_size(1));
        EXPECT_EQ(dmlabw("DESCRIPTOR", "VIEW_ROWS", da.get(), &len, ep, 10, 9, std::size_t(len)), 0);
        // The order makes the result independent of how the rows were inserted: 7 and then 3 come
        // back as 3, 7.
        const std::string decl = "DECLARE VR CURSOR FOR SELECT X FROM " + from + " ORDER BY X";
        EXPECT_EQ(dmexec(decl.data(), ep, decl.size()), 0) << decl;
        EXPECT_EQ(dmexec("OPEN VR", ep, 7), 0);
        while (dmexec("FETCH VR USING DESCRIPTOR :VIEW_ROWS", ep, 36) == 0) out.push_back(int(host::load_be32(da.data(0))));
        // A test may call this more than once, and each call declares VR anew, so the cursor is
        // both closed and purged before returning.
        dmexec("CLOSE VR", ep, 8);
        dmexec("PURGE VR", ep, 8);
        return out;
    }
    std::string home;
};

TEST_P(ViewNames, DefinedOnceFromTheOverrideOrTheDefault) {
    struct Case {
        const char* table;
        const char* mode;
        const char* override_value;  // null: none
        std::string want;
    };
    const std::vector<Case> cases = {
        {"ROWS", "S", nullptr, env_ + ".ROWS"},
        {"ROWS", "I", "E2.T2", "E2.T2"},
        {"T", "U", nullptr, env_ + ".T"},
        {"TABLE_NAME_OF_18_C", "D", nullptr, env_ + ".TABLE_NAME_OF_18_C"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.table) + " " + k.mode);
        const std::string macro = std::string("$VIEW") + k.mode + "_" + k.table;
        if (k.override_value) {
            ASSERT_EQ(write(2, std::string("$V") + k.mode + "_" + env_ + "." + k.table, k.override_value), 0);
        }
        int ier = 0;
        EXPECT_EQ(view(env_, k.table, k.mode, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(read(2, macro), k.want);
        // Defined already: left alone, from whatever environment.
        EXPECT_EQ(view("OTHERENV", k.table, k.mode, &ier), 2);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(read(2, macro), k.want);
        dictionary_unchanged();
    }
}

TEST_P(ViewNames, MacroResolvedInTheStatementsOfTheExecutor) {
    ASSERT_EQ(write(2, "$VI_" + env_ + ".ROWS", env_ + ".OTHER"), 0);
    int ier = 0;
    ASSERT_EQ(view(env_, "ROWS", "I", &ier), 0);
    ASSERT_EQ(view(env_, "ROWS", "S", &ier), 0);
    char ep[1440] = {};
    std::memcpy(ep, "DBCA", 4);
    std::memcpy(ep + 720, "DBCA", 4);
    for (const char* s : {"INSERT INTO &$VIEWI_ROWS (X) VALUES (7)", "INSERT INTO &$VIEWI_ROWS (X) VALUES (3)"})
        ASSERT_EQ(dmexec(s, ep, std::strlen(s)), 0) << s;
    EXPECT_EQ(rows("&$VIEWS_ROWS"), std::vector<int>{});
    EXPECT_EQ(rows(env_ + ".OTHER"), (std::vector<int>{3, 7}));
}

TEST_P(ViewNames, RefusedModesAndNamesDefineNothing) {
    struct Case {
        const char* env;  // null: the session's
        const char* table;
        const char* mode;
        int ier;
        const char* param;  // the text parameter of 16410
    };
    // The mode must be one of the capital letters, so "s" is refused like "X", with 16276. A
    // blank, quote, semicolon or empty name gives 16410 with the offending name as its text
    // parameter.
    for (const Case& k : {Case{nullptr, "ROWS", "X", 16276, nullptr}, Case{nullptr, "ROWS", "s", 16276, nullptr},
                          Case{"E;1", "ROWS", "S", 16410, "E;1"}, Case{nullptr, "RO WS", "S", 16410, "RO WS"},
                          Case{nullptr, "R' OR 1=1", "S", 16410, "R' OR 1=1"}, Case{nullptr, "", "S", 16410, ""}}) {
        // Both routines can share a case because a refusal defines nothing; a macro left by the
        // first would make the second return 2.
        for (const auto* routine : {&dmgcvu, &dmgcvv}) {
            SCOPED_TRACE(std::string(k.table) + " " + k.mode);
            guerjo();
            int ier = 0;
            EXPECT_EQ(view(k.env ? k.env : env_, k.table, k.mode, &ier, *routine), 1);
            EXPECT_EQ(ier, k.ier);
            if (k.param != nullptr) {
                const pdtest::Params p = pdtest::error_params();
                ASSERT_EQ(p.texts.size(), 1u);
                EXPECT_EQ(host::rtrim(p.texts[0]), k.param);
                EXPECT_EQ(p.ints.size(), 1u);
            }
            // The helper returns "ier 16277" as text for a variable that does not exist.
            EXPECT_EQ(read(2, std::string("$VIEW") + k.mode + "_" + k.table), "ier 16277");
            dictionary_unchanged();
        }
    }
}

TEST_P(ViewNames, HostFailuresEndWithTheDictionaryPutBack) {
    struct Case {
        const char* routine;
        int nth;
        int ier;  // 0: the injected code
        bool abend;
    };
    // The nth call of the routine fails with 61. Most cases hand that code on, but a failing
    // CRKTAS surfaces as 16410, and two of the routines also count an abend.
    for (const Case& k : {Case{"DMCCEV", 1, 0, false}, Case{"CRKTAS", 2, 16410, false}, Case{"DBC2AE", 1, 0, true},
                          Case{"DBC2VF", 3, 0, true}, Case{"DMCREV", 1, 0, false}, Case{"DMCQOW", 1, 0, false}}) {
        SCOPED_TRACE(k.routine);
        host::journal::fail(k.routine, 61, k.nth);
        const int abends = host::dmtrace::abends();
        int ier = 0;
        EXPECT_EQ(view("ELSEWH", "T", "S", &ier), 1);
        EXPECT_EQ(ier, k.ier ? k.ier : 61);
        EXPECT_EQ(host::dmtrace::abends(), abends + (k.abend ? 1 : 0));
        host::journal::reset();
        // Nothing defined, the dictionary as it was.
        EXPECT_EQ(read(2, "$VIEWS_T"), k.routine == std::string("DMCREV") ? "ELSEWH.T" : "ier 16277");
        // DMCREV fails only after the macro is defined, so in that case the macro exists and
        // ELSEWH. is still current.
        EXPECT_EQ(host::dmdict::current(), k.routine == std::string("DMCREV") ? "ELSEWH." : home);
        const int one = 1, zero = 0;
        const std::string q = fixed(home, 27);
        while (host::dmdict::declarations() > 0) dmcrev(&one, &ier);
        // The state is restored by hand for the next case: declarations first, then the
        // environment.
        dmccev(&zero, q.data(), &ier, 27);
        int e = 0;
        const std::string n = lp("$VIEWS_T");
        const int kind = 2;
        static const host::Bound<int(const int*, const char*, int*, std::size_t)> dmpard{"PDVARVWS", "DMPARD"};
        // The macro has to go as well. After the DMCREV case it is still defined, and the DMCQOW
        // case would then get 2 instead of its failure.
        dmpard(&kind, n.data(), &e, n.size());
    }
}

TEST_P(ViewNames, OverrideOfAQualifiedName) {
    struct Case {
        const char* mode;
        const char* name;
        int result, ier;
        const char* value;
    };
    // Without an override the name comes back as given, inner blanks included. ier tells the
    // refusals apart: 1 for an environment of 9 characters, 2 for a table of 19, 16410 for a
    // missing period, 4 for an unknown mode.
    for (const Case& k : {Case{"S", "E1.T", 0, 0, "E1.T"}, Case{"S", " E1 . T ", 0, 0, " E1 . T "},
                          Case{"U", "E1.T", 0, 0, "E1.T"}, Case{"S", "ENVIRONM9.T", 1, 1, nullptr},
                          Case{"S", "E1.TABLE_NAME_OF_19_CH", 1, 2, nullptr}, Case{"S", "E1T", 1, 16410, nullptr},
                          Case{"X", "E1.T", 1, 4, nullptr}}) {
        SCOPED_TRACE(k.name);
        const std::string n = fixed(k.name, 27);
        char v[27];
        // The filler proves that all 27 characters are written, trailing blanks included.
        std::memset(v, '#', sizeof v);
        int ier = -1;
        EXPECT_EQ(dbcpvu(k.mode, n.data(), v, &ier, 1, 27, 27), k.result);
        EXPECT_EQ(ier, k.ier);
        if (k.value) {
            EXPECT_EQ(std::string(v, 27), fixed(k.value, 27));
        }
    }
    // With the override: its value; without the blanks of the name.
    ASSERT_EQ(write(2, "$VS_E1.T", "E2.T2"), 0);
    const std::string n = fixed("E1 .T", 27);
    char v[27];
    int ier = -1;
    ASSERT_EQ(dbcpvu("S", n.data(), v, &ier, 1, 27, 27), 0);
    EXPECT_EQ(std::string(v, 27), fixed("E2.T2", 27));
}

TEST_P(ViewNames, SelectOverrideReadInItsEnvironment) {
    ASSERT_EQ(write(2, "$VS_E1.T", "E2.T2"), 0);
    struct Case {
        const char* table;
        int ier;
        const char* value;
    };
    // A missing override is no failure of the call: the result is 0 in both cases and only ier,
    // 16277, tells them apart.
    for (const Case& k : {Case{"T", 0, "E2.T2"}, Case{"NONE", 16277, nullptr}}) {
        char v[34];
        int ier = -1;
        EXPECT_EQ(dmverv(fixed("E1", 8).data(), fixed(k.table, 18).data(), v, &ier, 8, 18, sizeof v), 0);
        EXPECT_EQ(ier, k.ier);
        if (k.value) {
            EXPECT_EQ(lp_text(std::string(v, sizeof v)), k.value);
        }
        // It stays in the environment it read.
        EXPECT_EQ(host::dmdict::current(), "E1.");
        EXPECT_EQ(host::dmdict::declarations(), 0);
    }
}

TEST_P(ViewNames, TwoValuesJoined) {
    ASSERT_EQ(write(2, "A", "E1.T1"), 0);
    ASSERT_EQ(write(2, "B", "E2.T2"), 0);
    ASSERT_EQ(write(2, "LONG", std::string(1020, 'L')), 0);
    ASSERT_EQ(write(2, "J", "before"), 0);
    struct Case {
        const char* first;
        const char* second;
        int result;
        std::string want;
    };
    // The values are joined with " ; ". LONG and B would make 1020 + 3 + 5 = 1028 characters,
    // which is refused, and a failed join leaves the target's old value.
    for (const Case& k : {Case{"A", "B", 0, "E1.T1 ; E2.T2"}, Case{"B", "A", 0, "E2.T2 ; E1.T1"},
                          Case{"LONG", "B", 1, "before"}, Case{"NONE", "B", 1, "before"}}) {
        SCOPED_TRACE(k.first);
        // Written anew for each case, so that the result of an earlier join cannot pass for an
        // untouched target.
        ASSERT_EQ(write(2, "J", "before"), 0);
        int ier = 0;
        EXPECT_EQ(dmgcvw(fixed(k.first, 30).data(), fixed(k.second, 30).data(), fixed("J", 30).data(), &ier, 30, 30, 30),
                  k.result);
        EXPECT_EQ(ier != 0, k.result != 0);
        EXPECT_EQ(read(2, "J"), k.want);
    }
}

TEST_P(ViewNames, DefinitionsListedInAVariable) {
    const std::string global = global_pool();
    make_pool("%" + global);
    struct Case {
        const char* text;
        int result, ier;
        std::vector<std::pair<std::string, std::string>> defined;  // read back in the pool of kind -1
    };
    // A list holds two-part names separated by semicolons, each with an optional quoted value;
    // without one the variable is a single blank. An empty list succeeds. 106 means the text ended
    // where a token was due, as after "R.S =", and 105 that another token stood there, as the "="
    // after C where a period belongs.
    const std::vector<Case> cases = {
        {"A.B = 'x' ; C.D", 0, 0, {{"A.B", "x"}, {"C.D", " "}}},
        {"P.Q='two words'", 0, 0, {{"P.Q", "two words"}}},
        {"   ", 0, 0, {}},
        {"G.H = x", 1, 105, {}},
        {"K.L M.N", 1, 105, {}},
        {"R.S =", 1, 106, {}},
        {"U.", 1, 106, {}},
        {"V.W = 'a' 'b'", 1, 105, {}},
        // A token of the wrong kind is a syntax error, even as the last one of the list.
        {"A B", 1, 105, {}},
        {"A ;", 1, 105, {}},
        {"A.B = 'x' ; C =", 1, 105, {}},
        {"Y.Z = 'open", 1, 20103, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        ASSERT_EQ(write(2, "DEFS", k.text), 0);
        int ier = -1;
        EXPECT_EQ(dmgcdf(fixed("DEFS", 30).data(), &ier, 30), k.result);
        EXPECT_EQ(ier, k.ier);
        for (const auto& [name, value] : k.defined) EXPECT_EQ(read(-1, name), value) << name;
        if (k.ier == 105 || k.ier == 106) {
            EXPECT_EQ(host::dmtrace::last_format_error(), k.ier);
        }
    }
    // The unquoted value was refused before its name was defined.
    EXPECT_EQ(read(-1, "G.H"), "ier 16277");
    drop_pool("%" + global);
}

// Each test runs once per dialect, so an expected value has to hold on both databases.
INSTANTIATE_TEST_SUITE_P(Backends, ViewNames, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
