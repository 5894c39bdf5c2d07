// Model and link locks taken, read, refused to another owner and released, on SQLite and
// PostgreSQL.
#include <gtest/gtest.h>

#include <cstdlib>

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
    static std::string lp(const std::string& s) {
        std::string v(s.size() + 2, ' ');
        host::store_be16(v.data(), std::uint16_t(s.size()));
        std::memcpy(v.data() + 2, s.data(), s.size());
        return v;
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
    // No lock: nothing to release.
    EXPECT_EQ(release("A1", "M1", &ier), 0) << ier;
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

TEST_P(Locks, RefusedEnvironment) {
    int ier = 0;
    EXPECT_EQ(take(me_, "A1", "M1", &ier, "EN'V"), 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
    EXPECT_EQ(lock_rows("A1"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, Locks, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
