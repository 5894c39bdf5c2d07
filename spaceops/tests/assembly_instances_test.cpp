// Instance volumes of a part in the current project and the parts that have instances, on SQLite
// and PostgreSQL.
#include <gtest/gtest.h>

#include <cmath>

#include "host/journal/journal.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

// Places instances of a few parts in a project and in another holder, runs the volume update for
// one part and compares the box stored on each row with a hand-worked one. A second call takes a
// list of parts and gives back those with instances in the project. Both calls find the project
// through the session state that structure() sets, so it must run before them. The derived fixture
// repeats the update on a schema where the placement comes from a text column.
const host::Bound<decltype(csbuvoi)> uvoi{"SPACEOPS", "CSBUVOI"};
const host::Bound<decltype(csbtsti)> tsti{"SPACEOPS", "CSBTSTI"};

class AssemblyInstances : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        structure();
    }
    void structure() {
        host::spacereq::set_project(id("PRJ"), env8_);
        // I1 and I2 are the rows an update of P1 should reach. I3 differs in its part and I4 in
        // its holder, while P5 is placed only under ASM.
        instance("PRJ", "I1", "P1", moved(10, 0, 0));
        instance("PRJ", "I2", "P1", turned(0, 0, 5));
        instance("PRJ", "I3", "P2", kIdentity);
        instance("ASM", "I4", "P1", kIdentity);
        instance("ASM", "I5", "P5", kIdentity);
        commit();
    }
    int update(const std::string& p, const Box& v, int* ier) { return uvoi(nullptr, id(p).data(), v.data(), ier, 8); }
    // out starts at a nonzero value, so the call itself has to set it to 0 when it returns no
    // list.
    std::vector<std::string> having(const std::vector<std::string>& parts, int* r, int* ier) {
        const int eight = 8;
        int in = 0, out = 5, pos = 0;
        gusini(&eight, &in, ier);
        for (const auto& p : parts) guspus(&in, id(p).data(), &pos, ier);
        *r = tsti(nullptr, &in, &out, ier);
        std::vector<std::string> got;
        int size = 0, n = 0, e = 0;
        if (out != 0) {
            gusinf(&out, &size, &n, &e);
            // Stack positions count from 1, and an element is 8 bytes without a terminator, hence
            // the explicit length below.
            for (int i = 1; i <= n; ++i) {
                char b[8];
                gusrea(&out, &i, b, &e);
                got.emplace_back(b, 8);
            }
            gusend(&out, &e);
        }
        gusend(&in, &e);
        return got;
    }
};

TEST_P(AssemblyInstances, VolumesOfAPartsInstances) {
    int ier = -1;
    ASSERT_EQ(update("P1", {0, 1, 0, 2, 0, 3}, &ier), 0) << ier;
    expect_box(placed("PRJ", "I1"), {10, 11, 0, 2, 0, 3});
    // A quarter turn: x' = -y, y' = x.
    expect_box(placed("PRJ", "I2"), {-2, 0, 0, 1, 5, 8});
    EXPECT_FALSE(placed("PRJ", "I3").has_value()) << "another part";
    EXPECT_FALSE(placed("ASM", "I4").has_value()) << "another holder";
    // A part without instances: nothing written, success.
    ASSERT_EQ(update("P9", {0, 1, 0, 2, 0, 3}, &ier), 0) << ier;
}

TEST_P(AssemblyInstances, WriterFailureEndsTheUpdate) {
    // Only the second write fails: I1 is written first and keeps its box, I2 gets none. The
    // failure strikes once, so the later update needs no reset.
    host::journal::fail("GDUPPR", 71, 2);
    int ier = 0;
    EXPECT_EQ(update("P1", {0, 1, 0, 2, 0, 3}, &ier), 1);
    EXPECT_EQ(ier, 71);
    guerjo();
    expect_box(placed("PRJ", "I1"), {10, 11, 0, 2, 0, 3});
    EXPECT_FALSE(placed("PRJ", "I2").has_value());
    // The module's cursor and label were given back: the next update runs.
    ASSERT_EQ(update("P1", {0, 1, 0, 2, 0, 3}, &ier), 0) << ier;
    expect_box(placed("PRJ", "I2"), {-2, 0, 0, 1, 5, 8});
}

TEST_P(AssemblyInstances, PartsWithInstances) {
    struct Case {
        const char* what;
        std::vector<std::string> parts, want;
    };
    for (const Case& c : std::vector<Case>{
             {"each part once, in the list's order", {"P2", "P9", "P1"}, {id("P2"), id("P1")}},
             {"instances of another holder do not count", {"P5"}, {}},
             {"empty list", {}, {}},
         }) {
        SCOPED_TRACE(c.what);
        int r = -1, ier = -1;
        EXPECT_EQ(having(c.parts, &r, &ier), c.want);
        EXPECT_EQ(r, 0) << ier;
    }
    // The quote makes the environment unusable as a name, so the call is refused with 16410 and no
    // list.
    host::spacereq::set_project(id("PRJ"), "EN'V");
    int r = 0, ier = 0;
    EXPECT_TRUE(having({"P1"}, &r, &ier).empty());
    EXPECT_EQ(r, 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
}

// Without the declaration the placement is read from $USER1: blank there, it places nothing.
class UserPlacement : public AssemblyInstances {
protected:
    void SetUp() override {
        open("", "");
        if (IsSkipped() || HasFatalFailure()) return;
        host::spacereq::reset();
        structure();
        // Runs after the rows exist, so that every one of them has a blank placement text.
        ASSERT_EQ(exec("UPDATE " + env_ + ".$EXT SET $USER1 = ' '"), 0);
        commit();
    }
};

TEST_P(UserPlacement, PlacementFromUserText) {
    int ier = -1;
    ASSERT_EQ(update("P1", {1, 2, 1, 2, 1, 2}, &ier), 0) << ier;
    const auto got = placed("PRJ", "I1");
    ASSERT_TRUE(got.has_value());
    // With its matrix, I1 would move x from 1..2 to 11..12, and an unplaced box would keep 1 and
    // 2. Values near zero therefore show that the blank text was used.
    for (double v : *got) EXPECT_LT(std::fabs(v), 1e-100) << "C_MAT columns were not used";
}

INSTANTIATE_TEST_SUITE_P(Backends, AssemblyInstances,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);
// A derived fixture needs its own instantiation; the tests of the base fixture are not repeated
// under it.
INSTANTIATE_TEST_SUITE_P(Backends, UserPlacement,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
