// The volume of a part and the lock a user holds on a model, read on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "host/dmtrace/dmtrace.h"
#include "host/journal/journal.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

// Checks two bound routines on real tables: one reads the six limits of a part's box, the other
// looks up who holds a lock on a model. The tests insert rows through the fixture's helpers,
// commit, and then call the routine with blank-padded names whose lengths follow as trailing
// arguments. An answer has several parts that are checked separately: the return code, the error
// number, and a flag for a null box or a found lock. Calls expected to fail are followed by guerjo
// before the next step.
const host::Bound<decltype(csbrvop)> rvop{"SPACEOPS", "CSBRVOP"};
const host::Bound<decltype(csbrlok)> rlok_part_reads{"SPACEOPS", "CSBRLOK"};

class PartReads : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
    }
    // The limits are SQL text, not numbers, so a test can put NULL in one column. They are pasted
    // in as minimum and maximum per axis, the order in which the box comes back.
    void part_volume(const std::string& p, const std::array<const char*, 6>& v) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX) VALUES (" +
                       hexs(id(p)) + ", '" + kPartRow + "', " + v[0] + ", " + v[1] + ", " + v[2] + ", " + v[3] +
                       ", " + v[4] + ", " + v[5] + ")"),
                  0);
    }
    // The table name goes to C_COMPNAME and the lock type is fixed at 'U', so the table is what
    // sets a model lock apart from a link lock here.
    void lock(const std::string& object, const std::string& row, const std::string& model, const std::string& table,
              const std::string& user) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".$LOCK ($COID, $COMPID, $COMPREF, $LOCKTYPE, C_COMPNAME, C_RESPONSIBLE) "
                       "VALUES (" + hexs(id(object)) + ", " + hexs(id(row)) + ", " + hexs(id(model)) + ", 'U', '" +
                       table + "', '" + user + "')"),
                  0);
    }
    // The codes start at -1, which no check expects, so an output that the routine leaves
    // unwritten fails the test.
    struct Volume {
        int r = -1, ier = -1, null = -1;
        Box v{};
    };
    // An empty environment stands for the test's own. Another name is padded to the 8 characters
    // announced in the length arguments, and the local string keeps those characters alive during
    // the call.
    Volume read_volume(const std::string& p, const std::string& env = "") {
        Volume out;
        const std::string e = env.empty() ? env8_ : pad(env, 8);
        out.r = rvop(e.data(), id(p).data(), out.v.data(), &out.null, &out.ier, 8, 8);
        return out;
    }
};

TEST_P(PartReads, VolumeOfAPart) {
    part_volume("P1", {"1", "2", "3", "4", "5", "6"});
    part_volume("P2", {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL"});
    part_volume("P3", {"1", "2", "3", "NULL", "5", "6"});
    commit();
    const Volume full = read_volume("P1");
    ASSERT_EQ(full.r, 0) << full.ier;
    EXPECT_EQ(full.null, 0);
    expect_box(full.v, {1, 2, 3, 4, 5, 6});
    // One missing limit out of six, YMAX of P3, counts the same as six missing ones: the call
    // succeeds and only the flag says there is no box.
    for (const char* p : {"P2", "P3"}) {
        SCOPED_TRACE(p);
        const Volume v = read_volume(p);
        EXPECT_EQ(v.r, 0) << v.ier;
        EXPECT_EQ(v.null, 1);
    }
    // No row was inserted for P9. That is an error with its own number, unlike a row whose limits
    // are null.
    const Volume none = read_volume("P9");
    EXPECT_EQ(none.r, 1);
    EXPECT_EQ(none.ier, 16278);
    guerjo();
    // The cursor was closed and purged: the next read declares it again.
    EXPECT_EQ(read_volume("P1").r, 0);
}

// At level 3 the volume reaches the trace, or the note that it is null.
TEST_P(PartReads, VolumeTrace) {
    part_volume("P1", {"1", "2", "3", "4", "5", "6"});
    part_volume("P2", {"NULL", "2", "3", "4", "5", "6"});
    commit();
    std::vector<std::string> lines, values, *into = &lines;
    // The sink reaches its target through the pointer, so moving the pointer between the two reads
    // sorts their lines into two vectors. The previous sink must be put back before these local
    // vectors go out of scope.
    const auto previous = host::dmtrace::set_sink([&](std::string_view l) { into->emplace_back(l); });
    host::dmtrace::set_level(3);
    EXPECT_EQ(read_volume("P2").r, 0);
    into = &values;
    EXPECT_EQ(read_volume("P1").r, 0);
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink(previous);
    const auto has = [](const std::vector<std::string>& ls, const std::string& s) {
        for (const auto& l : ls)
            if (l.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(lines, "VOLUME NULL"));
    // Only XMIN of P2 is null, yet none of its limits may be traced one by one.
    EXPECT_FALSE(has(lines, "VOLUME(1)"));
    EXPECT_TRUE(has(values, "VOLUME(6)"));
    EXPECT_FALSE(has(values, "VOLUME NULL"));
}

TEST_P(PartReads, RefusedOrMissingEnvironment) {
    // The quote in the name gets it refused with 16410.
    const Volume refused = read_volume("P1", "EN'V");
    EXPECT_EQ(refused.r, 1);
    EXPECT_EQ(refused.ier, 16410);
    guerjo();
    // A name the check lets through but the database does not know: the database's error.
    const Volume missing = read_volume("P1", "NOSUCHEN");
    EXPECT_EQ(missing.r, 1);
    EXPECT_NE(missing.ier, 0);
    // The number must differ from the one for a refused name, which shows that this name passed
    // the check and failed later.
    EXPECT_NE(missing.ier, 16410);
    guerjo();
    // This test inserts no part, so 16278, no row found, is the right answer here: the statement
    // ran again in a valid environment.
    EXPECT_EQ(read_volume("P1").ier, 16278) << "the module's cursor is usable again";
    guerjo();
}

TEST_P(PartReads, LockOfAModel) {
    lock("P1", "L1", "M1", "VELKA_MODEL", "ALICE");
    lock("P1", "L2", "M2", "$EXT", "BOB");
    commit();
    struct Case {
        const char* what;
        std::string object, model;
        int found;
        std::string component, user;
    };
    // Object and model must both match: M1 is locked under P1, so asking for it under P2 finds
    // nothing.
    for (const Case& c : std::vector<Case>{
             {"model lock", "P1", "M1", 1, id("L1"), pad("ALICE", 8)},
             {"a link lock is no model lock", "P1", "M2", 0, "........", "........"},
             {"no lock", "P2", "M1", 0, "........", "........"},
         }) {
        SCOPED_TRACE(c.what);
        // The dots show whether the routine writes its text outputs. Without a lock they must come
        // back untouched, while the call still returns 0.
        std::string component(8, '.'), user(8, '.');
        int found = -1, ier = -1;
        ASSERT_EQ(rlok_part_reads(env8_.data(), id(c.object).data(), id(c.model).data(), &found, component.data(), user.data(),
                       &ier, 8, 8, 8, 8, 8),
                  0)
            << ier;
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(component, c.component);
        EXPECT_EQ(user, c.user);
    }
    std::string component(8, ' '), user(8, ' ');
    int found = 0, ier = 0;
    const std::string bad = pad("EN'V", 8);
    EXPECT_EQ(rlok_part_reads(bad.data(), id("P1").data(), id("M1").data(), &found, component.data(), user.data(), &ier, 8, 8, 8,
                   8, 8),
              1);
    EXPECT_EQ(ier, 16410);
    guerjo();
}

INSTANTIATE_TEST_SUITE_P(Backends, PartReads, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
