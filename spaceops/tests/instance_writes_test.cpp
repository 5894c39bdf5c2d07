// The session's assembly instances written with their placements through the host's writer, the
// application's write exit around each, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "host/binder/user_exits.h"
#include "host/journal/journal.h"
#include "host/spacereq/session_entries.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;
namespace sr = host::spacereq;

const host::Bound<decltype(csbwass)> wass{"SPACEOPS", "CSBWASS"};
const host::Bound<decltype(csbuvoi)> uvoi_instance_writes{"SPACEOPS", "CSBUVOI"};
const std::string kExit = "HM801   CSBUEXT ";

class InstanceWrites : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        sr::reset_entries();
        host::reset_user_exits();
        sr::set_project(id("PRJ"), env8_);
        instance("PRJ", "X4", "P1", kIdentity);
        instance("PRJ", "X5", "P1", kIdentity);
        commit();
        sr::SessionEntry top;
        top.model = 10;
        assembly_ = sr::add_entry(top);
        sr::set_model_place(10, id("PRJ"), id("M0"), env8_, "VELKA_MODEL");
        host::set_user_exit(kExit, [this](int count, void* const* args) {
            EXPECT_EQ(count, 6);
            calls_.push_back(std::string(static_cast<const char*>(args[2]), 8) + " " +
                             static_cast<const char*>(args[3])[0] + static_cast<const char*>(args[4])[0]);
            if (exit_error_) *static_cast<int*>(args[5]) = exit_error_;
        });
    }
    void TearDown() override {
        host::reset_user_exits();
        sr::reset_entries();
        SpaceSession::TearDown();
    }
    int child(int type, const std::string& inst, const std::array<double, 12>& t, std::vector<int> related = {}) {
        sr::SessionEntry e;
        e.parent = assembly_;
        e.type = type;
        e.related = std::move(related);
        std::copy(t.begin(), t.end(), e.placement.begin());
        e.link.texts = {env8_, inst.empty() ? "00000000" : "LINKED  ", id(inst), pad(env_ + ".", 27),
                        pad(env_ + ".PART_LIST", 27), id("PRJ"), id("P1"), "", "PART_LIST"};
        return sr::add_entry(e);
    }
    int write(const std::vector<int>& entries, const std::vector<int>& types, int source = 0) {
        int es = int_stack(entries), ts = int_stack(types), ier = -1;
        const int src = source ? source : assembly_;
        const int r = wass(&src, env8_.data(), &es, &ts, &ier, 8);
        ier_ = ier;
        int e = 0;
        gusend(&es, &e);
        gusend(&ts, &e);
        return r;
    }
    std::vector<std::string> instances() {
        std::vector<std::string> out;
        for (const auto& row : rows("$EXT", {"$TYPE"}, 8, id("PRJ"))) out.push_back(row[0]);
        return out;
    }
    int assembly_ = 0, ier_ = 0, exit_error_ = 0;
    std::vector<std::string> calls_;
};

TEST_P(InstanceWrites, WritesRewritesAndDeletes) {
    const int added = child(1, "W1", moved(1, 2, 3), {assembly_});
    const int left = child(0, "W2", kIdentity);
    const int unlinked = child(1, "", kIdentity);
    const int removed = child(-1, "X4", kIdentity, {assembly_});
    const int rewritten = child(10, "X5", turned(0, 0, 5));
    ASSERT_EQ(write({added, left, unlinked, removed, rewritten}, {1, 0, 1, -1, 10}), 0) << ier_;
    EXPECT_EQ(instances(), (std::vector<std::string>{id("W1"), id("X5")}));
    EXPECT_EQ(calls_, (std::vector<std::string>{id("W1") + " IA", id("X4") + " DB", id("X5") + " UA"}));
    EXPECT_EQ(sr::marked_entries(), std::vector<int>{assembly_});
    EXPECT_EQ(sr::removed_entries(), std::vector<int>{assembly_});
    // The placements written are those the part's volume is carried by.
    int ier = -1;
    const Box part{0, 1, 0, 2, 0, 3};
    ASSERT_EQ(uvoi_instance_writes(nullptr, id("P1").data(), part.data(), &ier, 8), 0) << ier;
    expect_box(placed("PRJ", "W1"), {1, 2, 2, 4, 3, 6});
    expect_box(placed("PRJ", "X5"), {-2, 0, 0, 1, 5, 8});
}

TEST_P(InstanceWrites, RefusedSourceTypeAndExit) {
    const int h = child(1, "W1", kIdentity);
    EXPECT_EQ(write({h}, {1}, 999), 1);
    EXPECT_EQ(ier_, 16300);
    guerjo();
    EXPECT_EQ(write({h}, {7}), 1);
    EXPECT_EQ(ier_, 16731);
    guerjo();
    EXPECT_TRUE(calls_.empty());
    // The exit's error after the write ends the entry; the row it follows stays written.
    exit_error_ = 5;
    EXPECT_EQ(write({h, child(1, "W2", kIdentity)}, {1, 1}), 1);
    EXPECT_EQ(ier_, 5);
    guerjo();
    EXPECT_EQ(instances(), (std::vector<std::string>{id("W1"), id("X4"), id("X5")}));
    // A site without the exit: the rows are written all the same.
    host::reset_user_exits();
    exit_error_ = 0;
    ASSERT_EQ(write({h}, {1}), 0) << ier_;
    // A writer failure.
    host::journal::fail("DMBUEX", 44);
    EXPECT_EQ(write({h}, {1}), 1);
    EXPECT_EQ(ier_, 44);
    guerjo();
}

INSTANTIATE_TEST_SUITE_P(Backends, InstanceWrites,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
