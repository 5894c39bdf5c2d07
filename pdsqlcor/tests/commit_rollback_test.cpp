// The end of a unit of work on a real database: what a commit keeps and a rollback loses, the
// commit stack worked off after the commit (bounding boxes of written models, a notice to the
// partner service or a command run without a shell), a connection lost in the middle, and the
// end of the session.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/decl/variables.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "pdsqlcor/tests/dm_session.h"
#include "host/dbdriver/state.h"

namespace {

using pdtest::DmSession;
using pdtest::tap;

const host::Bound<int(int*)> layer_connected{"QDBFRONT", "DBQUIN"};

constexpr char kStack[] = "VLKQLMA.CSB_STACK_ADDRESS";

// A record of the commit stack: tag, the two identifiers as hexadecimal digits, the environment
// and the host's reference of the model.
std::string model_record(const std::string& tag, const std::string& coid, const std::string& compid,
                         const std::string& env, int reference) {
    std::string r(80, ' ');
    r.replace(0, tag.size(), tag);
    r.replace(9, 16, coid);
    r.replace(26, 16, compid);
    r.replace(43, env.size(), env);
    host::store_be32(r.data() + 54, std::uint32_t(reference));
    return r;
}

void push(const std::string& record) {
    const int len = int(record.size());
    int e = 0;
    dclvpu("VLKQLMA", kStack, record.data(), &len, &e, 7, 25);
    ASSERT_EQ(e, 0);
}

std::vector<std::string> stack() {
    std::vector<std::string> out;
    for (;;) {
        char r[80];
        const int cap = 80;
        int len = 0, e = 0;
        dclvre("VLKQLMA", kStack, r, &cap, &len, &e, 7, 25);
        if (e != 0) break;
        out.emplace_back(r, std::size_t(len));
        dclvde("VLKQLMA", kStack, &e, 7, 25);
    }
    for (auto it = out.rbegin(); it != out.rend(); ++it) push(*it);
    return out;
}

void clear_stack() {
    int e = 0;
    while (dclvde("VLKQLMA", kStack, &e, 7, 25), e == 0) {
    }
}

int commits() {
    int n = 0;
    for (const auto& t : tap("dbexec").texts) n += t.rfind("COMMIT WORK", 0) == 0;
    return n;
}

class CommitRollback : public DmSession {
protected:
    void SetUp() override {
        clear_stack();
        pdsql::reset_notice_mode();
        ::unsetenv("velka_xc0_multi");
        DmSession::SetUp();
    }
    void TearDown() override {
        clear_stack();
        pdsql::reset_notice_mode();
        ::unsetenv("velka_xc0_multi");
        DmSession::TearDown();
    }
    void declare_autocommit(const char* value) {
        ASSERT_TRUE(host::decl::load_text(std::string("[VLKQLMA]\nVLKQLMA.AUTOCOMMIT STRING ") + value + "\n"));
    }
    // The six bounds of a model row.
    std::vector<double> box(const std::string& coid_hex) {
        qdbtest::Da da(6);
        for (int i = 0; i < 6; ++i) da.type(i, qdb::kFloat + 1, 8);
        const int len = int(qdb::sqlda_size(6));
        EXPECT_EQ(dmlabw(" ", "BOX_OUT", da.get(), &len, &pair, 1, 7, std::size_t(len)), 0);
        EXPECT_EQ(exec("DECLARE BX CURSOR FOR SELECT C_XMIN, C_XMAX, C_YMIN, C_YMAX, C_ZMIN, C_ZMAX FROM " +
                       t("VELKA_MODEL") + " WHERE $COID = X'" + coid_hex + "'"),
                  0);
        EXPECT_EQ(exec("OPEN BX"), 0);
        std::vector<double> out;
        if (exec("FETCH BX USING DESCRIPTOR :BOX_OUT") == 0)
            for (int i = 0; i < 6; ++i) out.push_back(da.ind(i) < 0 ? -1.0 : host::load_be_f64(da.data(i)));
        exec("CLOSE BX");
        exec("PURGE BX");
        dmlabd("BOX_OUT", &pair, 7);
        return out;
    }
};

TEST_P(CommitRollback, CommitKeepsRollbackLosesExactlyTheRest) {
    ASSERT_EQ(insert(1), 0);
    ASSERT_EQ(insert(2), 0);
    int ier = 123;  // the caller's own error comes back after either
    EXPECT_EQ(dmbcw(&ier), 0);
    EXPECT_EQ(ier, 123);
    ASSERT_EQ(insert(3), 0);
    ASSERT_EQ(insert(4), 0);
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(dmbrw(&ier), 0);
    EXPECT_EQ(ier, 123);
    EXPECT_EQ(rows(), (std::vector<int>{1, 2}));
}

TEST_P(CommitRollback, TheAutocommitDeclaration) {
    struct Case {
        const char* value;  // null: not declared
        int commits;
    };
    const Case cases[] = {{nullptr, 1}, {"YES", 1}, {"YESSIR", 1}, {"NO", 0}, {"YE", 0}};
    for (const Case& c : cases) {
        host::decl::reset();
        declare("");
        if (c.value) declare_autocommit(c.value);
        push(std::string(80, 'N'));
        tap("dbexec").texts.clear();
        int ier = 7;
        EXPECT_EQ(dmbcw(&ier), 0) << (c.value ? c.value : "none");
        EXPECT_EQ(ier, 7);
        EXPECT_EQ(commits(), c.commits) << (c.value ? c.value : "none");
        // Without the commit the stack stays as it was.
        EXPECT_EQ(stack().size(), c.commits ? 0u : 1u);
        clear_stack();
    }
}

// Model entries update the box of the model and commit again; the first notice below them is
// delivered and popped, the entries under it wait for the next commit.
TEST_P(CommitRollback, TheCommitStackWorkedOff) {
    const std::string env = env_;
    const char* ids[3] = {"4141414141414131", "4141414141414132", "4141414141414133"};
    for (const char* id : ids)
        ASSERT_EQ(exec("INSERT INTO " + t("VELKA_MODEL") + " ($COID, $COMPID, S_TYPE_REP) VALUES (X'" + id +
                       "', X'4242424242424231', 'MODEL')"),
                  0)
            << qdbtest::ConnectedSession::first_param(pair.detail);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const double b1[6] = {1, 2, 3, 4, 5, 6}, b2[6] = {-1.5, 1.5, -2.5, 2.5, 0, 0.125}, b3[6] = {9, 9, 9, 9, 9, 9};
    host::dm::set_model_box(11, 0, b1);
    host::dm::set_model_box(12, 0, b2);
    host::dm::set_model_box(13, 1, b3);  // flagged: no box
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dmcw" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string waiting = "touch " + (dir / "second").string();
    push(waiting);
    push("touch " + (dir / "first").string());
    push(model_record("DMGWEM", ids[2], "4242424242424231", env, 13));
    push(model_record("GDWMODAB", ids[1], "4242424242424231", env, 12));
    push(model_record("GDWMOD", ids[0], "4242424242424231", env, 11));
    tap("dbexec").texts.clear();
    int ier = 0;
    EXPECT_EQ(dmbcw(&ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(commits(), 4);
    EXPECT_EQ(box(ids[0]), std::vector<double>(b1, b1 + 6));
    EXPECT_EQ(box(ids[1]), std::vector<double>(b2, b2 + 6));
    EXPECT_EQ(box(ids[2]), std::vector<double>(6, 0.0));
    // Only the model of the exact tag leaves the host session.
    EXPECT_FALSE(host::dm::model_present(11));
    EXPECT_TRUE(host::dm::model_present(12));
    EXPECT_TRUE(host::dm::model_present(13));
    EXPECT_TRUE(std::filesystem::exists(dir / "first"));
    EXPECT_FALSE(std::filesystem::exists(dir / "second"));
    EXPECT_EQ(stack(), std::vector<std::string>{waiting});
    // The update was committed: a rollback keeps it.
    ier = 0;
    EXPECT_EQ(dmbrw(&ier), 0);
    EXPECT_EQ(box(ids[1]), std::vector<double>(b2, b2 + 6));
    EXPECT_TRUE(stack().empty());  // the rollback drops the top entry
    std::filesystem::remove_all(dir);
}

// The environment of a model entry goes into the update only when it is a name.
TEST_P(CommitRollback, AnEnvironmentThatIsNoNameUpdatesNothing) {
    const double b[6] = {1, 2, 3, 4, 5, 6};
    host::dm::set_model_box(21, 0, b);
    for (const std::string& env : {std::string("A;DROP"), env_.substr(0, 2) + " " + env_.substr(2), std::string("")}) {
        push(model_record("GDWMOD", "4141414141414131", "4242424242424231", env, 21));
        tap("dbexec").texts.clear();
        int ier = 0;
        EXPECT_EQ(dmbcw(&ier), 0) << env;
        EXPECT_EQ(ier, 0);
        for (const auto& text : tap("dbexec").texts) EXPECT_EQ(text.find("CUDMBCW"), std::string::npos) << env;
        EXPECT_EQ(commits(), 2) << env;  // the entry is still worked off
        EXPECT_TRUE(host::dm::model_present(21));
        EXPECT_TRUE(stack().empty());
    }
}

// A model entry that cannot be popped stays for the next commit: the commit does not go round it
// again and again.
TEST_P(CommitRollback, AnEntryThatCannotBePoppedWaits) {
    const double b[6] = {1, 2, 3, 4, 5, 6};
    host::dm::set_model_box(31, 0, b);
    const std::string entry = model_record("GDWMOD", "4141414141414131", "4242424242424231", env_, 31);
    push(entry);
    for (int n = 1; n <= 3; ++n) host::journal::fail("DCLVDE", 9, n);
    tap("dbexec").texts.clear();
    int ier = 4;
    EXPECT_EQ(dmbcw(&ier), 0);
    EXPECT_EQ(ier, 4);
    EXPECT_EQ(commits(), 1);
    EXPECT_TRUE(host::dm::model_present(31));
    host::journal::reset();
    EXPECT_EQ(stack(), std::vector<std::string>{entry});
}

// A notice runs as the program its first word names, with the other words as its arguments:
// nothing of the record reaches a shell. With the partner notice mode on, the partner service gets
// the notice instead, and the command runs only when the partner does not take it.
TEST_P(CommitRollback, NoticesToThePartnerOrAsACommand) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dmnt" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string d = dir.string() + "/";
    struct Case {
        const char* what;
        bool partner_mode, partner_takes;
        std::string record;
        std::vector<std::string> made, not_made;
        bool sent;
    };
    const Case cases[] = {
        {"shell characters", false, false, "touch " + d + "a;touch " + d + "b$(id)|x " + d + "`id`&",
         {"a;touch", "b$(id)|x", "`id`&"}, {"a", "b"}, false},
        {"to the partner", true, true, "touch " + d + "c", {}, {"c"}, true},
        {"the partner refuses", true, false, "touch " + d + "e", {"e"}, {}, true},
    };
    for (const Case& c : cases) {
        pdsql::reset_notice_mode();
        if (c.partner_mode) ::setenv("velka_xc0_multi", "1", 1);
        else ::unsetenv("velka_xc0_multi");
        std::string sent;
        const bool takes = c.partner_takes;
        host::dm::set_partner("HM717", [&sent, takes](std::string_view m, std::string_view text) {
            sent = std::string(m) + ":" + std::string(text);
            return takes ? std::optional<std::string>("") : std::nullopt;
        });
        ASSERT_LE(c.record.size(), 80u) << c.what;
        push(c.record);
        int ier = 0;
        EXPECT_EQ(dmbcw(&ier), 0) << c.what;
        for (const auto& f : c.made) EXPECT_TRUE(std::filesystem::exists(dir / f)) << c.what << ": " << f;
        for (const auto& f : c.not_made) EXPECT_FALSE(std::filesystem::exists(dir / f)) << c.what << ": " << f;
        EXPECT_EQ(!sent.empty(), c.sent) << c.what;
        EXPECT_TRUE(stack().empty());
    }
    std::filesystem::remove_all(dir);
    // The notice text: the two identifiers, the environment and the model table.
    pdsql::reset_notice_mode();
    ::setenv("velka_xc0_multi", "1", 1);
    std::string sent;
    host::dm::set_partner("HM717", [&sent](std::string_view m, std::string_view text) {
        sent = std::string(m) + ":" + std::string(text);
        return std::optional<std::string>("");
    });
    push(model_record("NOTE", "0123456789ABCDEF", "FEDCBA9876543210", "ENVX", 1));
    int ier = 0;
    EXPECT_EQ(dmbcw(&ier), 0);
    EXPECT_EQ(sent, "T_NOTICE:\\0123456789ABCDEF \\FEDCBA9876543210 \\ENVX     \\VELKA_MODEL    ");
}

// A connection lost in the middle of the unit of work: the commit fails with the layer's error,
// and the database holds what was committed before.
TEST_P(CommitRollback, AConnectionLostBeforeTheCommit) {
    ASSERT_EQ(insert(1), 0);
    int ier = 0;
    ASSERT_EQ(dmbcw(&ier), 0);
    ASSERT_EQ(insert(2), 0);
    push(std::string(80, 'N'));
    if (GetParam() == qdbtest::Dialect::Postgres) {
        qdb::drv::DbError e;
        qdb::drv::driver().be->execImmediate("SELECT pg_terminate_backend(pg_backend_pid())", e);
    } else {
        // An embedded database is not lost: the driver refuses the commit as it does on a lost
        // connection.
        qdb::drv::Refusal lost;
        lost.match = "COMMIT";
        lost.step = qdb::drv::Step::End;
        lost.err = {-30081, "08006", "", "connection lost"};
        lost.times = 1;
        qdb::drv::refuse_statements(lost);
    }
    ier = 55;
    EXPECT_EQ(dmbcw(&ier), 1);
    EXPECT_EQ(ier, 410);
    EXPECT_EQ(stack().size(), 1u);  // not worked off
    if (GetParam() == qdbtest::Dialect::Sqlite) {
        EXPECT_EQ(qdb::drv::refuse_none(), 1);
        EXPECT_EQ(pdsql::areas().dmcer1.detail.sqlca.sqlcode, -30081);  // the database's own failure
    }
    // The caller rolls back (on a lost connection that fails too); a new session sees the
    // committed row only.
    ier = 0;
    dmbrw(&ier);
    dmexit();
    int flag = 1;
    layer_connected(&flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(qdb::drv::driver().be, nullptr);
    const int zero = 0;
    ASSERT_EQ(dmccdb(&zero, env_.c_str(), &ier, env_.size()), 0);
    EXPECT_EQ(rows(), std::vector<int>{1});
}

// The end of the session commits and leaves nothing open.
TEST_P(CommitRollback, TheEndOfTheSession) {
    ASSERT_EQ(insert(5), 0);
    dmexit();
    int flag = 1;
    layer_connected(&flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(qdb::drv::driver().be, nullptr);
    char name[8];
    int ier = 0;
    EXPECT_EQ(dmcqdb(name, &ier, 8), 0);
    EXPECT_EQ(std::string(name, 8), "        ");
    dmexit();  // again, without a session: nothing to do
    const int zero = 0;
    ASSERT_EQ(dmccdb(&zero, env_.c_str(), &ier, env_.size()), 0);
    EXPECT_EQ(rows(), std::vector<int>{5});
}

INSTANTIATE_TEST_SUITE_P(Backends, CommitRollback,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
