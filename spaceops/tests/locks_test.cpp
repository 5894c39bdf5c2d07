// Model and link locks taken, read, refused to another owner and released, on SQLite and
// PostgreSQL.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "host/errors/errors.h"
#include "host/strings/case.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

const host::Bound<decltype(csblock)> lock1{"SPACEOPS", "CSBLOCK"};
const host::Bound<decltype(csblck2)> lock2{"SPACEOPS", "CSBLCK2"};
const host::Bound<decltype(csbllnk)> link1{"SPACEOPS", "CSBLLNK"};
const host::Bound<decltype(csbllk2)> link2{"SPACEOPS", "CSBLLK2"};
const host::Bound<decltype(csbdlok)> dlok{"SPACEOPS", "CSBDLOK"};
const host::Bound<decltype(csbrlok)> rlok{"SPACEOPS", "CSBRLOK"};
const host::Bound<int(char*, char*, int*, std::size_t, std::size_t)> orretm{"QDBFRONT", "ORRETM"};
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                   "DMPARW"};

class Locks : public SpaceSession {
protected:
    void SetUp() override {
        // A user for the database to name, where the session has none of its own.
        const char* env_user = std::getenv("USER");
        saved_ = env_user ? env_user : "";
        if (saved_.empty()) setenv("USER", "tester", 1);
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        char ts[26], user[16] = {};
        int ier = 0;
        orretm(ts, user, &ier, sizeof ts, sizeof user);
        ASSERT_EQ(ier, 0);
        std::string u(user + 2, std::min<std::size_t>(host::load_be16(user), 8));
        for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
        me_ = pad(u, 8);
        // The site's deletion view of the locks: the lock table itself.
        const std::string name = lp("$VD_" + env_ + ".$LOCK_D"), value = lp(env_ + ".$LOCK");
        const int global = 2;
        ASSERT_EQ(dmparw(&global, name.data(), value.data(), &ier, name.size(), value.size()), 0) << ier;
    }
    int take(const std::string& owner, const std::string& object, const std::string& model, int* ier,
             const std::string& env = "") {
        const std::string e = env.empty() ? env8_ : pad(env, 8), o = pad(owner, 8);
        return lock2(o.data(), e.data(), id(object).data(), id(model).data(), ier, 8, 8, 8, 8);
    }
    int release(const std::string& object, const std::string& model, int* ier) {
        return dlok(env8_.data(), id(object).data(), id(model).data(), ier, 8, 8, 8);
    }
    // The owner of the model lock, or nothing.
    std::optional<std::string> owner(const std::string& object, const std::string& model) {
        int found = 0, ier = 0;
        std::string component(8, ' '), user(8, ' ');
        EXPECT_EQ(rlok(env8_.data(), id(object).data(), id(model).data(), &found, component.data(), user.data(), &ier,
                       8, 8, 8, 8, 8),
                  0)
            << ier;
        if (!found) return std::nullopt;
        return user;
    }
    std::size_t lock_rows(const std::string& object) { return rows("$LOCK", {"C_COMPNAME"}, 18, id(object)).size(); }
    void TearDown() override {
        SpaceSession::TearDown();
        if (saved_.empty()) unsetenv("USER");
    }
    std::string me_, saved_;
};

TEST_P(Locks, TakenListedRefusedAndReleased) {
    int ier = -1;
    ASSERT_EQ(take(me_, "A1", "M1", &ier), 0) << ier;
    ASSERT_EQ(take("O'K", "A1", "M2", &ier), 0) << ier;
    commit();
    EXPECT_EQ(owner("A1", "M1"), me_);
    EXPECT_EQ(owner("A1", "M2"), pad("O'K", 8)) << "a quote in the owner is stored as it is";

    // Another owner's lock stays; the refusal rolls back what the caller had not committed.
    ASSERT_EQ(take(me_, "A2", "M1", &ier), 0) << ier;
    EXPECT_EQ(release("A1", "M2", &ier), 1);
    EXPECT_EQ(ier, 16294);
    guerjo();
    EXPECT_EQ(owner("A1", "M2"), pad("O'K", 8));
    EXPECT_FALSE(owner("A2", "M1").has_value());

    ASSERT_EQ(release("A1", "M1", &ier), 0) << ier;
    commit();
    EXPECT_FALSE(owner("A1", "M1").has_value());
    EXPECT_EQ(owner("A1", "M2"), pad("O'K", 8)) << "only the released lock's row is deleted";
    // No lock: nothing to release.
    EXPECT_EQ(release("A1", "M1", &ier), 0) << ier;
}

TEST_P(Locks, AnOwnerShorterThanEightIsBlankPadded) {
    // Only the owner's own characters are stored, whatever follows them in the caller's storage.
    const std::string held = "ab'XXXXX";
    int ier = -1;
    ASSERT_EQ(lock2(held.data(), env8_.data(), id("A1").data(), id("M1").data(), &ier, 3, 8, 8, 8), 0) << ier;
    EXPECT_EQ(owner("A1", "M1"), pad("ab'", 8));
}

TEST_P(Locks, DatabaseUserAndTwoLocks) {
    int ier = -1;
    ASSERT_EQ(lock1(env8_.data(), id("A1").data(), id("M1").data(), &ier, 8, 8, 8), 0) << ier;
    ASSERT_EQ(lock1(env8_.data(), id("A1").data(), id("M1").data(), &ier, 8, 8, 8), 0) << ier;
    EXPECT_EQ(lock_rows("A1"), 2u) << "no lock is looked for before the insert";
    const auto o = owner("A1", "M1");
    ASSERT_TRUE(o.has_value());
    EXPECT_NE(*o, pad("", 8)) << "the database user";
}

// The database's user holds the lock as the database spells it; its owner releases it whatever the case.
TEST_P(Locks, ALockTakenUnderTheDatabaseUserIsReleasedByItsOwner) {
    int ier = -1;
    ASSERT_EQ(lock1(env8_.data(), id("A1").data(), id("M1").data(), &ier, 8, 8, 8), 0) << ier;
    commit();
    ASSERT_TRUE(owner("A1", "M1").has_value());
    EXPECT_EQ(release("A1", "M1", &ier), 0) << ier;
    commit();
    EXPECT_FALSE(owner("A1", "M1").has_value());
}

TEST_P(Locks, LinkLocksAreCommitted) {
    int ier = -1;
    ASSERT_EQ(link1(env8_.data(), id("A1").data(), id("I1").data(), &ier, 8, 8, 8), 0) << ier;
    const std::string other = pad("BOB", 8);
    ASSERT_EQ(link2(other.data(), env8_.data(), id("A1").data(), id("I2").data(), &ier, 8, 8, 8, 8), 0) << ier;
    rbk();
    EXPECT_EQ(lock_rows("A1"), 2u);
    EXPECT_FALSE(owner("A1", "I1").has_value()) << "a link lock is no model lock";
    EXPECT_EQ(release("A1", "I2", &ier), 0) << "nor is it released as one";
    EXPECT_EQ(lock_rows("A1"), 2u);

    // A failing link insert rolls back what was pending.
    ASSERT_EQ(take(me_, "A3", "M1", &ier), 0) << ier;
    const std::string missing = pad("NOSUCHEN", 8);
    EXPECT_EQ(link1(missing.data(), id("A1").data(), id("I3").data(), &ier, 8, 8, 8), 1);
    EXPECT_NE(ier, 0);
    guerjo();
    EXPECT_FALSE(owner("A3", "M1").has_value());
}

// A model held by one owner is refused to another with the holder's name; its owner may take it again.
TEST_P(Locks, AModelHeldByOneOwnerIsRefusedToAnother) {
    int ier = -1;
    ASSERT_EQ(take("ALICE", "A1", "M1", &ier), 0) << ier;
    commit();
    EXPECT_EQ(take("BOB", "A1", "M1", &ier), 1);
    EXPECT_EQ(ier, 16294);
    EXPECT_NE(host::error_message(16294).find("ALICE"), std::string::npos) << host::error_message(16294);
    guerjo();
    commit();
    EXPECT_EQ(owner("A1", "M1"), pad("ALICE", 8));
    EXPECT_EQ(lock_rows("A1"), 1u);
    // Another model of the same object, and the holder itself, are not held against.
    ASSERT_EQ(take("BOB", "A1", "M2", &ier), 0) << ier;
    ASSERT_EQ(take("alice", "A1", "M1", &ier), 0) << ier;
    EXPECT_EQ(lock_rows("A1"), 3u);
}

// An owner stored in lower case, as a database may spell its user, is the same owner in upper case:
// it takes its model or link again. A model lock of a pair does not hold its link against another.
TEST_P(Locks, AnOwnerStoredInLowerCaseTakesItsLockAgain) {
    int ier = -1;
    ASSERT_EQ(lock1(env8_.data(), id("A1").data(), id("M1").data(), &ier, 8, 8, 8), 0) << ier;
    commit();
    ASSERT_EQ(lock1(env8_.data(), id("A1").data(), id("M1").data(), &ier, 8, 8, 8), 0) << ier;
    ASSERT_EQ(take("carol", "A2", "M1", &ier), 0) << ier;
    commit();
    ASSERT_EQ(take("CAROL", "A2", "M1", &ier), 0) << ier;
    const std::string lower = pad("carol", 8), upper = pad("CAROL", 8), bob = pad("BOB", 8);
    ASSERT_EQ(link2(lower.data(), env8_.data(), id("A2").data(), id("I1").data(), &ier, 8, 8, 8, 8), 0) << ier;
    ASSERT_EQ(link2(upper.data(), env8_.data(), id("A2").data(), id("I1").data(), &ier, 8, 8, 8, 8), 0) << ier;
    ASSERT_EQ(take("ALICE", "A3", "I1", &ier), 0) << ier;
    commit();
    ASSERT_EQ(link2(bob.data(), env8_.data(), id("A3").data(), id("I1").data(), &ier, 8, 8, 8, 8), 0) << ier;
    EXPECT_EQ(lock_rows("A1"), 2u);
    EXPECT_EQ(lock_rows("A2"), 4u);
    EXPECT_EQ(lock_rows("A3"), 2u);
}

// A link held by one owner is refused to another with the holder's name, and the refusal leaves
// nothing of the caller's pending; the holder may take it again, and a model lock of the same
// pair is no link lock.
TEST_P(Locks, ALinkHeldByOneOwnerIsRefusedToAnother) {
    int ier = -1;
    const std::string bob = pad("BOB", 8), alice = pad("ALICE", 8);
    ASSERT_EQ(link2(bob.data(), env8_.data(), id("A1").data(), id("I1").data(), &ier, 8, 8, 8, 8), 0) << ier;
    ASSERT_EQ(take(me_, "A3", "M1", &ier), 0) << ier;
    EXPECT_EQ(link2(alice.data(), env8_.data(), id("A1").data(), id("I1").data(), &ier, 8, 8, 8, 8), 1);
    EXPECT_EQ(ier, 16294);
    EXPECT_EQ(host::error_message(host::pending_error()),
              "The lock is held by BOB, who is not the current database user");
    guerjo();
    if (me_ != bob) {  // the database user is another owner too
        EXPECT_EQ(link1(env8_.data(), id("A1").data(), id("I1").data(), &ier, 8, 8, 8), 1);
        EXPECT_EQ(ier, 16294);
        guerjo();
    }
    EXPECT_FALSE(owner("A3", "M1").has_value());
    rbk();
    EXPECT_EQ(lock_rows("A1"), 1u);
    const std::string lower = pad("bob", 8);
    ASSERT_EQ(link2(lower.data(), env8_.data(), id("A1").data(), id("I1").data(), &ier, 8, 8, 8, 8), 0) << ier;
    ASSERT_EQ(link2(alice.data(), env8_.data(), id("A1").data(), id("I2").data(), &ier, 8, 8, 8, 8), 0) << ier;
    ASSERT_EQ(take("ALICE", "A1", "I1", &ier), 0) << ier;
    commit();
    EXPECT_EQ(lock_rows("A1"), 4u);
    EXPECT_EQ(owner("A1", "I1"), alice);
}

// Two owners at once, the second in a process of its own (this program run again with
// LOCK_TAKER_B_ENV naming the first one's environment): the second waits for the first one's
// transaction and is then refused, on both databases.
TEST_P(Locks, ALockTakenElsewhereExcludesWhileUncommitted) {
    if (std::getenv("LOCK_TAKER_B_ENV")) GTEST_SKIP() << "the second owner's run";
    int ier = -1;
    ASSERT_EQ(take("ALICE", "A1", "M1", &ier), 0) << ier;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string dialect = GetParam() == qdbtest::Dialect::Postgres ? "Postgres" : "Sqlite";
    // Not a shard of this run: the second run is the one case its filter names.
    const std::string cmd = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX LOCK_TAKER_B_ENV=" + env_ + " timeout 60 " + self +
                            " --gtest_filter='*SecondLockOwner*" + dialect + "' 2>&1";
    FILE* b = popen(cmd.c_str(), "r");
    ASSERT_NE(b, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    commit();
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, b)) out += buf;
    EXPECT_EQ(pclose(b), 0) << out;
    EXPECT_NE(out.find("second owner: 1 16294 The lock is held by ALICE"), std::string::npos) << out;
    EXPECT_EQ(owner("A1", "M1"), pad("ALICE", 8));
    EXPECT_EQ(lock_rows("A1"), 1u) << out;
}

TEST_P(Locks, RefusedEnvironment) {
    int ier = 0;
    EXPECT_EQ(take(me_, "A1", "M1", &ier, "EN'V"), 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
    EXPECT_EQ(lock_rows("A1"), 0u);
}

const host::Bound<decltype(csbqmlo)> qmlo{"SPACEOPS", "CSBQMLO"};
const host::Bound<decltype(csbqlo1)> qlo1{"SPACEOPS", "CSBQLO1"};
const host::Bound<decltype(csblmlo)> lmlo{"SPACEOPS", "CSBLMLO"};

std::vector<std::string> texts(int s, bool trim = true) { return elements(s, trim); }
std::vector<unsigned> numbers(int s) {
    std::vector<unsigned> out;
    for (int v : ints(s)) out.push_back(unsigned(v));
    return out;
}

class LockLists : public Locks {
protected:
    void SetUp() override {
        Locks::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const auto& [o, r, l, who] : std::vector<std::array<std::string, 4>>{{"o1", "r1", "L1", "ALICE"},
                                                                                  {"o2", "r2", "L2", "BOB"},
                                                                                  {"o1", "r3", "L3", "CAROL"},
                                                                                  {"o1", "r4", "L4", "DAVE"},
                                                                                  {"o3", "r5", "L5", "ERIN"},
                                                                                  {"o1", "r3", "L6", "FRANK"}})
            row(o, l, r, "VELKA_MODEL", who);
        row("o1", "L7", "i1", "$EXT", "GRACE");
        commit();
    }
    void row(const std::string& object, const std::string& lock, const std::string& ref, const std::string& table,
             const std::string& who) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".$LOCK ($COID, $COMPID, $COMPREF, $LOCKTYPE, C_COMPNAME, C_RESPONSIBLE) "
                       "VALUES (" + hexs(id(object)) + ", " + hexs(id(lock)) + ", " + hexs(id(ref)) + ", 'U', '" +
                       table + "', '" + who + "')"),
                  0);
    }
};

TEST_P(LockLists, ModelLocksGroupedByObject) {
    int models = -1, counts = -1, refs = -1, locks = -1, owners = -1, ier = -1;
    ASSERT_EQ(qmlo(env8_.data(), &models, &counts, &refs, &locks, &owners, &ier, 8), 0) << ier;
    EXPECT_EQ(texts(models), (std::vector<std::string>{"o1", "o2", "o3"}));
    EXPECT_EQ(numbers(counts), (std::vector<unsigned>{4, 1, 1}));
    EXPECT_EQ(texts(refs), (std::vector<std::string>{"r1", "r3", "r4", "r3", "r2", "r5"}));
    EXPECT_EQ(texts(owners), (std::vector<std::string>{"ALICE", "CAROL", "DAVE", "FRANK", "BOB", "ERIN"}));
    drop({&models, &counts, &refs, &locks, &owners});
    ASSERT_EQ(exec("DELETE FROM " + env_ + ".$LOCK WHERE C_COMPNAME = 'VELKA_MODEL'"), 0);
    ASSERT_EQ(qmlo(env8_.data(), &models, &counts, &refs, &locks, &owners, &ier, 8), 0) << ier;
    EXPECT_EQ(models + counts + refs + locks + owners, 0) << "no model lock: no stacks";
}

TEST_P(LockLists, PairsLockedOrNot) {
    int coids = id_stack({"o1", "o2", "o9"}), refs = id_stack({"r3", "r2", "r9"}), found = 0, lockids = 0, owners = 0, ier = -1;
    ASSERT_EQ(qlo1(env8_.data(), &coids, &refs, &found, &lockids, &owners, &ier, 8), 0) << ier;
    ASSERT_EQ(qlo1(env8_.data(), &coids, &refs, &found, &lockids, &owners, &ier, 8), 0) << ier;
    EXPECT_EQ(numbers(found), (std::vector<unsigned>{1, 1, 0, 1, 1, 0})) << "a second call appends";
    EXPECT_EQ(texts(owners).size(), 4u);
    EXPECT_EQ(texts(owners)[1], "BOB");
    drop({&found, &lockids, &owners});
    // Stacks handed in to append to whose elements are of other sizes than those pushed are refused.
    for (const bool wide_found : {true, false}) {
        SCOPED_TRACE(wide_found ? "found" : "lock identifiers");
        found = wide_found ? id_stack({}) : int_stack({});
        lockids = wide_found ? id_stack({}) : int_stack({});
        owners = id_stack({});
        EXPECT_EQ(qlo1(env8_.data(), &coids, &refs, &found, &lockids, &owners, &ier, 8), 1);
        EXPECT_EQ(ier, 16410);
        guerjo();
        EXPECT_TRUE(texts(owners).empty());
        drop({&found, &lockids, &owners});
    }
    drop({&coids, &refs});
}

TEST_P(LockLists, LockedModelsOfTheProject) {
    host::spacereq::set_project(id("PRJ"), env8_);
    instance("PRJ", "I1", "o1", kIdentity);
    instance("PRJ", "I3", "o3", kIdentity);
    for (const auto& [m, type] : std::vector<std::pair<std::string, std::string>>{
             {"r1", "A"}, {"r3", "B"}, {"r4", "A"}, {"rX", "A"}})
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP) VALUES (" + hexs(id("o1")) +
                       ", " + hexs(id(m)) + ", '" + type + "')"),
                  0);
    commit();
    const std::string n = lp("$RESULT_MODEL"), v = lp("SELECT S_TYPE_REP FROM VELKA_MODEL");
    const int global = 2;
    int ier = -1;
    ASSERT_EQ(dmparw(&global, n.data(), v.data(), &ier, n.size(), v.size()), 0) << ier;
    int tables = 0, columns = 0, rows = -1, models = -1, counts = -1, locks = -1;
    ASSERT_EQ(lmlo(env8_.data(), &tables, &columns, &rows, &models, &counts, &locks, &ier, 8), 0) << ier;
    // Type A: r1 and r4; type B: r3 with its first lock; rX has no lock.
    EXPECT_EQ(texts(models), (std::vector<std::string>{"o1", "o1"}));
    EXPECT_EQ(numbers(counts), (std::vector<unsigned>{2, 1}));
    EXPECT_EQ(texts(rows), (std::vector<std::string>{"A       ALICE", "A       DAVE", "B       CAROL"}));
    EXPECT_EQ(texts(locks), (std::vector<std::string>{"L1", "L4", "L3"}));
    const auto t = texts(tables, false), c = texts(columns, false);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.back().substr(0, 27), pad("$LOCK", 27));
    EXPECT_EQ(host::load_be32(t.back().data() + 60), 2u);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c.back().substr(0, 18), pad("LOCK", 18));
    drop({&tables, &columns, &rows, &models, &counts, &locks});
}

// The second owner: connects to the first one's environment (no schema of its own), tries to lock
// the model and says what came back.
class SecondLockOwner : public SpaceSession {
protected:
    void SetUp() override {
        const char* env = std::getenv("LOCK_TAKER_B_ENV");
        if (!env) GTEST_SKIP() << "run by ALockTakenElsewhereExcludesWhileUncommitted only";
        dir_ = std::filesystem::temp_directory_path() / ("qdblockb_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // PostgreSQL: the run's server; SQLite: the first owner's database file, named in VLK_DB.
        if (GetParam() == qdbtest::Dialect::Postgres) {
            ASSERT_TRUE(qdbtest::use_backend(GetParam(), dir_));
        }
        env_ = env;
        env8_ = pad(env_, 8);
        declare("[VLKQLMA]\n");
        const int roll = 1;
        int ier = 0;
        pdqtest::gdidba(env_.data(), &roll, &ier, env_.size());
        ASSERT_EQ(ier, 0);
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
        host::dmdict::set_environment("VELKA", env_);
    }
    void TearDown() override {
        if (!std::getenv("LOCK_TAKER_B_ENV")) return;
        char db[8];
        int ier = 0;
        pdqtest::gdedba(db, &ier, 8);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
};

TEST_P(SecondLockOwner, TakesTheModel) {
    int ier = -1;
    const std::string o = pad("BOB", 8);
    const int r = lock2(o.data(), env8_.data(), id("A1").data(), id("M1").data(), &ier, 8, 8, 8, 8);
    std::printf("second owner: %d %d %s\n", r, ier, r ? host::error_message(ier).c_str() : "");
    guerjo();
    exec("ROLLBACK WORK");
}

INSTANTIATE_TEST_SUITE_P(Backends, SecondLockOwner,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, LockLists,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, Locks, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
