// The connect of the data-management session on a real database: what a connect leaves, the
// choice between keeping and replacing a session, the credentials handed to the SQL layer (and
// kept out of every trace and journal), the remote connect and the owner's connect file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "host/decl/decl.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/strings/strings.h"
#include "pdsqlcor/login_exits.h"
#include "pdsqlcor/tests/dm_session.h"
#include "host/dbdriver/state.h"

namespace {

using pdtest::DmSession;
using qdb::Dbca;

const host::Bound<int(int*)> layer_connected_session_connect{"QDBFRONT", "DBQUIN"};
const host::Bound<int(const char*, char*, int*, int*, std::size_t, std::size_t)> stored_option{"QDBFRONT",
                                                                                               "DBCOPS"};
const host::Bound<int(const char*, Dbca*, std::size_t)> pool_create{"QDBFRONT", "DBSVCR"};

std::string field(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

std::string connected_name() {
    char name[8];
    int ier = -1;
    EXPECT_EQ(dmcqdb(name, &ier, 8), 0);
    EXPECT_EQ(ier, 0);
    return std::string(host::rtrim(std::string_view(name, 8)));
}

std::optional<std::string> option(const char* name) {
    char v[64];
    int len = 0, ier = 0;
    stored_option(field(name, 8).data(), v, &len, &ier, 8, 64);
    if (ier != 0) return std::nullopt;
    return std::string(v, std::size_t(len));
}

int connect(int iopt, const std::string& name) {
    int ier = -1;
    const std::string n = field(name, 8);
    const bool failed = dmccdb(&iopt, n.data(), &ier, 8) != 0;
    EXPECT_EQ(failed, ier != 0);
    return ier;
}

// A test's own login exits in the partner library's place, and what they were given.
struct Exits {
    static inline int answer = 0;
    static inline std::string user, password;
    static inline int calls_pw = 0, calls_nf = 0, calls_fi = 0;
    static inline std::string fi_user;
    static void reset() {
        answer = 0;
        user = password = fi_user = "";
        calls_pw = calls_nf = calls_fi = 0;
        host::binder::unregister_module("HM423");
    }
    static int dmuspw(char* u, char* p, char*, char*, char*, int* a, std::size_t un, std::size_t pn, std::size_t,
                      std::size_t, std::size_t) {
        ++calls_pw;
        *a = answer;
        host::copy_out(user, u, un);
        host::copy_out(password, p, pn);
        return 0;
    }
    // The value is "user/password/expiry stamp".
    static int dmusnf(const int*, const int*, const int* len, const char* value, char* u, char* p, char*, char*,
                      char*, char* expiry, int* lengths, int* ier, std::size_t, std::size_t un, std::size_t pn,
                      std::size_t, std::size_t, std::size_t, std::size_t en) {
        ++calls_nf;
        std::string v(value, std::size_t(*len));
        std::stringstream s(v);
        std::string a, b, c;
        std::getline(s, a, '/');
        std::getline(s, b, '/');
        std::getline(s, c);
        if (b.empty()) return *ier = 1, 1;
        host::copy_out(a, u, un);
        host::copy_out(b, p, pn);
        host::copy_out(c, expiry, en);
        lengths[0] = int(a.size());
        lengths[1] = int(b.size());
        return *ier = 0, 0;
    }
    static int dmusfi(char* u, const int* ulen, const char*, const int*, char*, char*, char*, char*, char* expiry,
                      int*, int* ier, std::size_t un, std::size_t, std::size_t, std::size_t, std::size_t,
                      std::size_t, std::size_t en) {
        ++calls_fi;
        fi_user = std::string(u, std::size_t(std::clamp(*ulen, 0, int(un))));
        host::copy_out("2000-01-01 00:00", expiry, en);  // expired: the default follows
        return *ier = 0, 0;
    }
    static void install(bool pw, bool nf, bool fi) {
        if (pw) host::binder::register_routine("HM423", "DMUSPW", reinterpret_cast<void*>(&dmuspw));
        if (nf) host::binder::register_routine("HM423", "DMUSNF", reinterpret_cast<void*>(&dmusnf));
        if (fi) host::binder::register_routine("HM423", "DMUSFI", reinterpret_cast<void*>(&dmusfi));
    }
};

class SessionConnect : public DmSession {
protected:
    void SetUp() override {
        Exits::reset();
        DmSession::SetUp();
    }
    void TearDown() override {
        Exits::reset();
        host::set_clock(nullptr);
        ::unsetenv("VLK_profile");
        host::dmtrace::set_level(0);
        host::dmtrace::set_sink(nullptr);
        DmSession::TearDown();
    }
    // Describes one more environment on the same database.
    void describe(const std::string& env) {
        ASSERT_TRUE(host::decl::load_text("[VLKQLM]\nVLKQLM.DBCONN." + env + ".RULESET STRING R1\n"));
    }
};

TEST_P(SessionConnect, AConnectLeavesTheSessionMarked) {
    EXPECT_EQ(connected_name(), env_);
    int flag = 0;
    layer_connected_session_connect(&flag);
    EXPECT_EQ(flag, 1);
    // The memory environment, the pool, the host's flag, the tokens and the exit.
    int kind = 0, size = 0, pos = 0, ier = 0;
    EXPECT_EQ(envinq("DATMGT02", &kind, &size, &pos, &ier, 8), 0);
    EXPECT_EQ(size, 2402);
    EXPECT_GT(pos, 0);
    Dbca ca{};
    pool_create(field("%%VELKA", 27).data(), &ca, 27);
    EXPECT_EQ(ca.dbcod, 761);
    EXPECT_EQ(host::ensor().byte(80 + std::size_t(host::model::decale(12))), 1);
    EXPECT_EQ(host::dm::token("12345678", "INITIALISATION"), std::string("\0\0\0\1", 4));
    EXPECT_EQ(host::dm::token("%CURRENT", "%CURRENT_DATABASE"), field(env_, 8));
    EXPECT_EQ(host::dm::abnormal_end_exit(), &dmfini);
    EXPECT_EQ(option("APPL"), "VELKA");
    EXPECT_EQ(option("USER"), "");
}

// What a connect on an open session does with it, by option and name.
TEST_P(SessionConnect, KeptOrReplacedByOptionAndName) {
    describe("VLKCON");
    describe("VLKCON2");
    struct Case {
        int iopt;
        std::string from, name, after;
        bool replaced;
    };
    const Case cases[] = {
        {3, "", "", "", false},                 // any database is kept
        {0, "", "", "", false},                 // a blank name keeps it too
        {0, "", "SAME", "", false},             // so does its own name
        {5, "", "OTHER", "", false},            // an unknown option touches nothing
        {1, "", "", "VLKCON", true},            // the default database replaces another
        {2, "VLKCON2", "", "VLKCON2", false},   // one whose name begins with VLKCON is kept
        {1, "VLKCON", "", "VLKCON", false},
        {0, "VLKCON", "ENV", "ENV", true},      // another name replaces it
    };
    for (const Case& c : cases) {
        const std::string from = c.from.empty() ? env_ : c.from;
        if (connected_name() != from) {
            ASSERT_EQ(connect(0, from), 0) << from;
        }
        host::journal::reset();
        host::journal::record(true);
        const std::string name = c.name == "SAME" ? from : c.name == "ENV" ? env_ : c.name;
        EXPECT_EQ(connect(c.iopt, name), 0) << c.iopt << " " << name;
        EXPECT_EQ(connected_name(), c.after.empty() ? from : c.after == "ENV" ? env_ : c.after) << c.iopt;
        // A replaced session is connected anew (with the exit registered again).
        EXPECT_EQ(host::journal::count("ABENEX"), c.replaced ? 1 : 0) << c.iopt << " " << name;
        EXPECT_EQ(host::journal::count("ENVGET"), 1);
        host::journal::record(false);
    }
    ASSERT_EQ(connect(0, env_), 0);
    EXPECT_EQ(rows(), std::vector<int>{});
}

// A connect that fails after the session was ended connects the previous database again, and
// reports the error of the failed connect.
TEST_P(SessionConnect, AFailedReplacementReconnectsThePrevious) {
    const int ier = connect(0, "NOSUCH");
    EXPECT_EQ(ier, 71);  // the layer knows no environment of that name
    EXPECT_EQ(connected_name(), env_);
    ASSERT_EQ(insert(7), 0);
    EXPECT_EQ(rows(), std::vector<int>{7});
}

TEST_P(SessionConnect, AMissingMemoryEnvironmentFailsTheConnect) {
    host::journal::fail("ENVGET", 1);
    int flag = 0;
    EXPECT_EQ(connect(0, env_), 16259);
    layer_connected_session_connect(&flag);
    EXPECT_EQ(flag, 1);  // the session stands as it was
    EXPECT_EQ(connected_name(), env_);
    EXPECT_EQ(connect(0, env_), 0);
}

// The sources of the credentials, tried in turn; the first that gives any ends the search.
TEST_P(SessionConnect, CredentialsFromTheFirstSourceThatHasThem) {
    // The credentials reach the server's connect: a server of the test's knows no such users.
    if (GetParam() == qdbtest::Dialect::Postgres) GTEST_SKIP() << "the options are the same on either backend";
    describe("VLKCON");
    struct Case {
        const char* what;
        bool pw, nf, fi;
        int answer;
        const char* profile;  // VLK_profile, null for none
        const char* user;     // the USER option stored
        int tried_nf, tried_fi;
    };
    // The host clock stands at 2026-06-15 12:30.
    const Case cases[] = {
        {"no exits at all", false, false, false, 0, nullptr, "", 0, 0},
        {"empty credentials", true, true, true, 2, "p/q/2099-01-01 00:00", "", 0, 0},
        {"from the exit", true, true, true, 1, "p/q/2099-01-01 00:00", "ALICE", 0, 0},
        {"profile, this minute", true, true, true, 0, "bob/pw/2026-06-15 12:30", "bob", 1, 0},
        {"profile, a minute ago", true, true, true, 0, "bob/pw/2026-06-15 12:29", "", 1, 1},
        {"profile undecoded", true, true, true, 0, "nopassword", "", 1, 1},
        {"no profile", true, true, true, 0, nullptr, "", 0, 1},
    };
    std::tm tm{};
    tm.tm_year = 126, tm.tm_mon = 5, tm.tm_mday = 15, tm.tm_hour = 12, tm.tm_min = 30, tm.tm_sec = 10;
    tm.tm_isdst = -1;
    const std::time_t at = std::mktime(&tm);
    host::set_clock([at] { return at; });
    for (const Case& c : cases) {
        Exits::reset();
        Exits::install(c.pw, c.nf, c.fi);
        Exits::answer = c.answer;
        Exits::user = "ALICE";
        Exits::password = "s3cret";
        if (c.profile) ::setenv("VLK_profile", c.profile, 1);
        else ::unsetenv("VLK_profile");
        // From another database, so that the session is connected anew.
        ASSERT_EQ(connect(0, "VLKCON"), 0) << c.what;
        ASSERT_EQ(connect(0, env_), 0) << c.what;
        EXPECT_EQ(option("USER"), c.user) << c.what;
        EXPECT_EQ(Exits::calls_nf, c.tried_nf * 2) << c.what;
        EXPECT_EQ(Exits::calls_fi, c.tried_fi * 2) << c.what;
        EXPECT_EQ(option("APPL"), "VELKA");
    }
}

// The login file's user: the stored option in lower case, checked as a name when it is short.
TEST_P(SessionConnect, TheLoginFileUserAsStored) {
    // The credentials reach the server's connect: a server of the test's knows no such users.
    if (GetParam() == qdbtest::Dialect::Postgres) GTEST_SKIP() << "the options are the same on either backend";
    describe("VLKCON");
    Exits::install(false, false, true);
    const host::Bound<int(const char*, const char*, const int*, int*, std::size_t, std::size_t)> store{"QDBFRONT",
                                                                                                       "DBCOPW"};
    struct Case {
        const char* stored;  // null: none
        const char* reaches;
        int calls;
    };
    const Case cases[] = {{nullptr, "", 1}, {"JDOE", "jdoe", 1}, {"ANAMELONGERTHAN8", "anamelongerthan8", 1},
                          {"9BAD", "", 0}};
    for (const Case& c : cases) {
        // The option is read when no session is open: ending one drops the options.
        dmexit();
        Exits::calls_fi = 0;
        Exits::fi_user = "unset";
        if (c.stored) {
            const int len = int(std::strlen(c.stored));
            int ier = 0;
            store("USERFT05", c.stored, &len, &ier, 8, std::size_t(len));
            ASSERT_EQ(ier, 0);
        }
        ASSERT_EQ(connect(0, env_), 0);
        EXPECT_EQ(Exits::calls_fi, c.calls) << (c.stored ? c.stored : "none");
        if (c.calls) {
            EXPECT_EQ(Exits::fi_user, c.reaches);
        }
    }
}

// The partner service of the host messaging: skipped when the work area says so, empty
// credentials for a reply of five characters, a longer one decoded without an expiry check.
TEST_P(SessionConnect, ThePartnerService) {
    // The credentials reach the server's connect: a server of the test's knows no such users.
    if (GetParam() == qdbtest::Dialect::Postgres) GTEST_SKIP() << "the options are the same on either backend";
    describe("VLKCON");
    Exits::install(false, true, false);
    struct Case {
        const char* reply;
        bool skip;
        const char* user;
        int calls;
    };
    const Case cases[] = {{"carol/pw/1990-01-01 00:00", false, "carol", 1}, {"12345", false, "", 0},
                          {"carol/pw/1990-01-01 00:00", true, "", 0}};
    for (const Case& c : cases) {
        const std::string reply = c.reply;
        host::dm::set_partner("ZPRBOMDA", [reply](std::string_view m, std::string_view payload) {
            return m == "ZPRGTNFO" && payload == std::string(4, '\0') ? std::optional<std::string>(reply) : std::nullopt;
        });
        const int len = 11;
        int ier = 0;
        giadel("NAVREC", &ier, 6);
        ASSERT_EQ(giawri("NAVREC", &len, c.skip ? "PASDEXCOSND" : "XXXXXXXXXXX", &ier, 6), 0);
        ASSERT_EQ(connect(0, "VLKCON"), 0);
        Exits::calls_nf = 0;
        host::journal::reset();
        host::journal::record(true);
        ASSERT_EQ(connect(0, env_), 0);
        EXPECT_EQ(option("USER"), c.user) << c.reply;
        EXPECT_EQ(Exits::calls_nf, c.calls) << c.reply;
        EXPECT_EQ(host::journal::count("XCOCALL"), c.skip ? 0 : 1);
        host::journal::record(false);
    }
}

// At the highest trace levels of both layers the password appears in no trace, no journal entry
// and no output.
TEST_P(SessionConnect, ThePasswordIsNeverWritten) {
    // The credentials reach the server's connect: a server of the test's knows no such users.
    if (GetParam() == qdbtest::Dialect::Postgres) GTEST_SKIP() << "the options are the same on either backend";
    describe("VLKCON");
    const std::string password = "Pw-7f3a91";
    Exits::install(true, false, false);
    Exits::answer = 1;
    Exits::user = "ALICE";
    Exits::password = password.substr(0, 8);
    std::string traced;
    host::dmtrace::set_sink([&](std::string_view s) { traced.append(s).append("\n"); });
    host::dmtrace::set_level(99);
    static const host::Bound<int()> layer_trace_on{"QDBFRONT", "DBTRON"}, layer_trace_off{"QDBFRONT", "DBTROF"};
    layer_trace_on();
    host::journal::reset();
    host::journal::record(true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(connect(0, "VLKCON"), 0);
    ASSERT_EQ(connect(0, env_), 0);
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    layer_trace_off();
    EXPECT_EQ(option("PASSWORD"), password.substr(0, 8));
    EXPECT_NE(traced.find("Trying DMUSPW"), std::string::npos);
    EXPECT_NE(traced.find("ALICE"), std::string::npos);
    const std::string secret = password.substr(0, 8);
    EXPECT_EQ(traced.find(secret), std::string::npos);
    EXPECT_EQ(out.find(secret), std::string::npos);
    for (const auto& call : host::journal::calls()) EXPECT_EQ(call.key.find(secret), std::string::npos) << call.routine;
}

TEST_P(SessionConnect, NoSessionNoName) {
    dmexit();
    EXPECT_EQ(connected_name(), "");
    int flag = 1;
    layer_connected_session_connect(&flag);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(connect(0, env_), 0);  // for the fixture's end
}

INSTANTIATE_TEST_SUITE_P(Backends, SessionConnect,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

// ---- without a database

// The driver session's answers, in its place before anything binds them: local, node 0, unless
// a test says otherwise.
struct RemoteLayer {
    static inline int state = 0, node = 0;
    static int dbqurm(int* s) { return *s = state, 0; }
    static int ordmin(int* n) { return *n = node, 0; }
    static bool install() {
        host::binder::register_routine("HM070", "DBQURM", reinterpret_cast<void*>(&dbqurm));
        host::binder::register_routine("HM070", "ORDMIN", reinterpret_cast<void*>(&ordmin));
        return true;
    }
};
const bool remote_layer_installed = RemoteLayer::install();

class RemoteConnect : public ::testing::Test {
protected:
    void TearDown() override {
        RemoteLayer::state = RemoteLayer::node = 0;
        host::dm::reset();
        host::decl::reset();
        host::journal::reset();
    }
};

TEST_F(RemoteConnect, OnlyARemoteLayerIsConnectedRemotely) {
    int node = -1, ier = 0;
    dmqurm(&node);
    EXPECT_EQ(node, 0);
    const int code = 7;
    EXPECT_EQ(dmcrdb("VLKCON  ", &code, &ier, 8), 0);
    EXPECT_EQ(ier, 5000);
    // A remote layer, and the access declared: the request reaches node 3 and its reply sets ier.
    RemoteLayer::state = 1;
    RemoteLayer::node = 3;
    dmqurm(&node);
    EXPECT_EQ(node, 0);  // not declared
    ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.REMOTE_ACCESS STRING YES_PLEASE\n"));
    dmqurm(&node);
    EXPECT_EQ(node, 3);
    std::string seen;
    host::dm::set_node(3, [&](std::string_view request) {
        seen = request;
        return std::optional<std::string>(std::string("\0\0\0\x2A", 4));
    });
    EXPECT_EQ(dmcrdb("DB1     ", &code, &ier, 8), 0);
    EXPECT_EQ(ier, 42);
    EXPECT_EQ(seen, std::string("DMCRDB  DB1     \0\0\0\7", 20));
    // A node that does not answer, or a packer that fails: 5000.
    host::dm::set_node(3, nullptr);
    EXPECT_EQ(dmcrdb("DB1     ", &code, &ier, 8), 0);
    EXPECT_EQ(ier, 5000);
    host::dm::set_node(3, [](std::string_view) { return std::optional<std::string>(std::string(4, '\0')); });
    host::journal::fail("DBCOPB", 1);
    EXPECT_EQ(dmcrdb("DB1     ", &code, &ier, 8), 0);
    EXPECT_EQ(ier, 5000);
}

// The database driver's kind of database, in its place before anything binds it: 1, as the
// driver answers, unless a test says otherwise.
struct DriverKind {
    static inline int kind = 1;
    static int dbqdb(char* product, int* k, std::size_t n) {
        host::copy_out("SQLITE", product, n);
        *k = kind;
        return 0;
    }
    static bool install() {
        host::binder::register_routine("HM089", "DBQDB", reinterpret_cast<void*>(&dbqdb));
        return true;
    }
};
const bool driver_kind_installed = DriverKind::install();

// The owner's connect file: key and value records of 80 characters.
class ConnectFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("dmcf_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "OWNER1");
        ::setenv("VLK_OWNER_DIR", dir_.c_str(), 1);
        host::journal::reset();
        guerjo();
    }
    void TearDown() override {
        ::unsetenv("VLK_OWNER_DIR");
        std::filesystem::remove_all(dir_);
        host::journal::reset();
        guerjo();
    }
    void write(const std::string& text) { std::ofstream(dir_ / "OWNER1" / "CONNECT") << text; }
    int read(const char* owner = "OWNER1  ") {
        nb_ = -1;
        ier_ = -1;
        std::memset(keys_, '#', sizeof keys_);
        std::memset(values_, '#', sizeof values_);
        return dmrpcd(owner, &nb_, keys_, values_, lengths_, &ier_, 8, sizeof keys_, sizeof values_);
    }
    std::string key(int i) const { return std::string(keys_ + 8 * i, 8); }
    std::string value(int i) const { return std::string(values_ + 64 * i, 64); }

    std::filesystem::path dir_;
    int nb_ = 0, ier_ = 0, lengths_[10] = {};
    char keys_[80], values_[640];
};

TEST_F(ConnectFile, KeysAndValuesOfTheRecords) {
    std::string text = "# the database of the owner\n\n" + std::string(80, ' ') + "\n";
    text += "DATABASE_N " + std::string(66, 'v') + " x\n";
    text += "  USER   jdoe   more words\n";
    for (int i = 0; i < 10; ++i) text += "K" + std::to_string(i) + " V" + std::to_string(i) + "\n";
    write(text);
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(ier_, 0);
    ASSERT_EQ(nb_, 10);  // the file holds 12; reading stops at ten
    EXPECT_EQ(key(0), "DATABASE");
    EXPECT_EQ(value(0), std::string(64, 'v'));
    EXPECT_EQ(lengths_[0], 64);
    EXPECT_EQ(key(1), "USER    ");
    EXPECT_EQ(value(1), field("jdoe", 64));
    EXPECT_EQ(lengths_[1], 4);
    EXPECT_EQ(key(9), "K7      ");
    EXPECT_EQ(lengths_[9], 2);
}

TEST_F(ConnectFile, DamagedOrMissingFiles) {
    struct Case {
        const char* what;
        std::optional<std::string> text;  // nothing: no file
        const char* fault;                // a host service made to fail
        int result, ier, param;
    };
    const Case cases[] = {
        {"no file on a database of kind 1", std::nullopt, nullptr, 1, 16123, 9},
        {"a record of 81 characters", "USER jdoe\n" + std::string(81, 'x') + "\n", nullptr, 1, 16123, 81},
        {"a key without a value", std::string("USER jdoe\nPASSWORD\n"), nullptr, 1, 16410, 5},
        {"the open fails", std::string("USER jdoe\n"), "FSOUVR", 1, 16123, 77},
        {"a read fails", std::string("USER jdoe\n"), "FSLECT", 1, 16123, 77},
        {"the close fails", std::string("USER jdoe\n"), "FSFERM", 1, 16123, 77},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "OWNER1" / "CONNECT");
        if (c.text) write(*c.text);
        if (c.fault) host::journal::fail(c.fault, 77);
        EXPECT_EQ(read(), c.result) << c.what;
        EXPECT_EQ(ier_, c.ier) << c.what;
        EXPECT_EQ(host::gmacer().int_at(host::gm::kIntCount), 1) << c.what;
        EXPECT_EQ(host::gmacer().int_at(host::gm::kInts), c.param) << c.what;
        guerjo();
    }
    // Without a file on a database of kind 6 there is nothing to read, and no failure.
    std::filesystem::remove(dir_ / "OWNER1" / "CONNECT");
    DriverKind::kind = 6;
    EXPECT_EQ(read(), 0);
    DriverKind::kind = 1;
    EXPECT_EQ(ier_, 16123);
    EXPECT_EQ(nb_, 0);
    EXPECT_EQ(host::gmacer().int_at(host::gm::kIntCount), 0);
    // An owner that is no name never reaches the file system.
    EXPECT_EQ(read("../x    "), 1);
    EXPECT_EQ(ier_, 16123);
    EXPECT_EQ(host::gmacer().int_at(host::gm::kInts), 8);
}

// A record that cannot be taken apart is logged with its key only: a value (a password) never
// reaches the error log.
TEST_F(ConnectFile, ADamagedRecordIsLoggedWithoutItsValue) {
    write("USER jdoe\nPASSWORD s3cretpw more words\n");
    for (const int copy : {3, 4}) {  // the key, then the value, of the second record
        host::journal::fail("CRKCOP", 77, copy);
        EXPECT_EQ(read(), 1) << copy;
        EXPECT_EQ(ier_, 16410) << copy;
        const std::string logged = host::error_message(16410);
        EXPECT_NE(logged.find("PASSWORD"), std::string::npos) << logged;
        EXPECT_EQ(logged.find("s3cretpw"), std::string::npos) << logged;
        EXPECT_EQ(logged.find("more"), std::string::npos) << logged;
        guerjo();
        host::journal::reset();
    }
}

// The database the environment's description names, made with the schema when it is missing.
class DeclaredDatabase : public ::testing::TestWithParam<qdbtest::Dialect> {
protected:
    void SetUp() override {
        const char* v = std::getenv("VLK_DB");
        saved_ = v ? v : "";
        env_ = "D" + std::to_string(::getpid() % 100000);
        dir_ = std::filesystem::temp_directory_path() / ("dmdb_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (GetParam() == qdbtest::Dialect::Postgres) {
            if (!qdbtest::pg_conn()) GTEST_SKIP() << "PostgreSQL skipped: no server (scripts/pg runs these tests beside one)";
            // The server's connection, as a service of a file of the test's: short enough for a
            // line of the description.
            std::ofstream services(dir_ / "services.conf");
            services << "[dmtest]\n";
            std::istringstream words(qdbtest::pg_conn());
            for (std::string w; words >> w;) services << w << "\n";
            services.close();
            ::setenv("PGSERVICEFILE", (dir_ / "services.conf").c_str(), 1);
            target_ = "postgresql:service=dmtest";
            // The connect makes the schema: the turn on a shared server comes first.
            qdbtest::take_turn(GetParam());
        } else {
            target_ = (dir_ / "named.sqlite").string();
        }
        ::unsetenv("VLK_DB");
    }
    void TearDown() override {
        if (connected_) {
            auto& d = qdb::drv::driver();
            if (GetParam() == qdbtest::Dialect::Postgres && d.be) {
                qdb::drv::DbError e;
                d.be->execImmediate("DROP SCHEMA IF EXISTS \"" + env_ + "\" CASCADE", e);
                d.be->execImmediate("DROP SCHEMA IF EXISTS \"QLMSYS\" CASCADE", e);
                d.be->commit(e);
            }
            dmexit();
        }
        qdbtest::end_turn();
        if (!saved_.empty()) ::setenv("VLK_DB", saved_.c_str(), 1);
        else ::unsetenv("VLK_DB");
        ::unsetenv("PGSERVICEFILE");
        host::decl::reset();
        std::filesystem::remove_all(dir_);
    }
    void declare(const std::string& database) {
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text("[VLKQLM]\nVLKQLM.DBCONN." + env_ + ".RULESET STRING R1\nVLKQLM.DBCONN." +
                                          env_ + ".DATABASE STRING \"" + database + "\"\n"));
    }
    int exec(const std::string& s) { return dmexec(s.data(), &pair_, s.size()); }

    std::string saved_, env_, target_;
    std::filesystem::path dir_;
    bool connected_ = false;
    pdsql::ErrorPair pair_{};
};

TEST_P(DeclaredDatabase, MadeWithTheSchemaWhenMissing) {
    declare(target_);
    ASSERT_EQ(connect(0, env_), 0);
    connected_ = true;
    if (GetParam() == qdbtest::Dialect::Sqlite) {
        EXPECT_TRUE(std::filesystem::exists(target_));
    }
    const std::string row = "INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID) VALUES ('AAAAAAAA', 'BBBBBBBB')";
    ASSERT_EQ(exec(row), 0);
    int ier = 0;
    ASSERT_EQ(dmbcw(&ier), 0);
    // Connected again, the schema stands and keeps its rows.
    dmexit();
    ASSERT_EQ(connect(0, env_), 0);
    EXPECT_EQ(exec(row), 1);  // the unique index of the rows made before
    ier = 0;
    dmbrw(&ier);
}

TEST_P(DeclaredDatabase, ASchemaThatCannotBeMadeLeavesNothing) {
    if (GetParam() != qdbtest::Dialect::Sqlite) GTEST_SKIP() << "a file of the test's own";
    // A folder where the file should be: the database cannot be made.
    declare((dir_ / "missing" / "named.sqlite").string());
    EXPECT_EQ(connect(0, env_), 5000);
    int flag = 1;
    layer_connected_session_connect(&flag);
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

// A database that holds part of an environment: the connect cannot make the rest, and leaves the
// database as it found it, without the describe service's tables either.
TEST_P(DeclaredDatabase, APartlyMadeSchemaIsLeftAsItWas) {
    if (GetParam() != qdbtest::Dialect::Sqlite) GTEST_SKIP() << "a file of the test's own";
    declare(target_);
    // The file as another program left it: one table of the environment, nothing else.
    ::setenv("VLK_DB", ("sqlite:" + target_).c_str(), 1);
    qdbtest::make_sqlite_file(target_);
    ASSERT_EQ(connect(0, env_), 0);
    {
        auto& d = qdb::drv::driver();
        qdb::drv::DbError e;
        d.be->execImmediate("CREATE TABLE \"" + env_ + ".PART_LIST\" (A INTEGER)", e);
        ASSERT_EQ(e.sqlcode, 0) << e.message;
        d.be->commit(e);
    }
    dmexit();
    ::unsetenv("VLK_DB");
    EXPECT_EQ(connect(0, env_), 5000);
    dmexit();
    ::setenv("VLK_DB", ("sqlite:" + target_).c_str(), 1);
    ASSERT_EQ(connect(0, env_), 0);
    connected_ = true;
    auto& d = qdb::drv::driver();
    qdb::drv::DbError e;
    d.be->execImmediate("SELECT * FROM \"QLMSYS.$OBJECTS\"", e);
    EXPECT_NE(e.sqlcode, 0) << "the describe service's tables stayed";
    e = {};
    d.be->execImmediate("SELECT A FROM \"" + env_ + ".PART_LIST\"", e);
    EXPECT_EQ(e.sqlcode, 0) << e.message;
}

INSTANTIATE_TEST_SUITE_P(Backends, DeclaredDatabase,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
