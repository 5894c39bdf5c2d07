// The links of a picked model, from the host's relation queries, on SQLite and PostgreSQL (the
// routine asks the database connection for its environment).
#include <gtest/gtest.h>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/storage_references.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "host/ship/ship_services.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

const host::Bound<decltype(csbqlin)> qlin{"SPACEOPS", "CSBQLIN"};
constexpr int kElement = 42, kNumber = 7, kObject = 900;

// A relation row: four 8-byte fields.
std::string row(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    return id(a) + id(b) + id(c) + id(d);
}

class LinkQuery : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        host::spacereq::set_project(id("PRJ"), env8_);
        // The user picks element 42 of model 1, which belongs to the model of number 7.
        host::dialogue::reset();
        host::dialogue::fields().declare("A_MODEL", 6, {host::dialogue::kInteger}).element = kElement;
        host::dialogue::fields().enter(6);
        host::ship::set_element_data(1, kElement, 0, kNumber);
        host::storage_refs::set_number(kNumber, kObject);
    }
    void TearDown() override {
        host::dialogue::reset();
        host::ship::reset();
        host::storage_refs::clear();
        host::dm::reset();
        SpaceSession::TearDown();
    }
    struct Result {
        int rc = -1, ier = -1;
        std::vector<std::string> stacks[7];  // a0 .. a6
    };
    Result query() {
        Result r;
        int s[7] = {3, 3, 3, 3, 3, 3, 3};
        r.rc = qlin(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &r.ier);
        for (int k = 0; k < 7; ++k) r.stacks[k] = elements(s[k]);
        drop({&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]});
        return r;
    }
};

TEST_P(LinkQuery, RowsOfTheThreeRelations) {
    Result none = query();
    ASSERT_EQ(none.rc, 0) << none.ier;
    for (const auto& s : none.stacks) EXPECT_TRUE(s.empty());

    host::dm::set_relation_rows(kObject, "POINTS_TOWARD.MODEL", {row("T1", "M1", "C1", "X1"), row("T2", "M2", "C2", "X2")});
    host::dm::set_relation_rows(kObject, "POINTED_BY.MODEL", {row("B1", "M3", "C3", "X3")});
    host::dm::set_relation_rows(kObject, "POINTS_TOWARD.INSTANCE", {row("I1", "M4", "C4", "X4")});
    host::dm::set_relation_rows(kObject + 1, "POINTS_TOWARD.MODEL", {row("OTHER", "M9", "C9", "X9")});
    // The session leaves the second row out: its reference is the connected environment, field 1,
    // the model table, fields 2 and 3.
    host::dm::set_skipped_reference(env8_ + id("T2") + pad("VELKA_MODEL", 18) + id("M2") + id("C2"));
    const Result r = query();
    ASSERT_EQ(r.rc, 0) << r.ier;
    using S = std::vector<std::string>;
    EXPECT_EQ(r.stacks[5], (S{id("T1"), id("B1"), id("I1")}));
    EXPECT_EQ(r.stacks[0], (S{id("M1"), id("M3"), id("M4")}));
    EXPECT_EQ(r.stacks[1], (S{id("C1"), id("C3"), id("C4")}));
    EXPECT_EQ(r.stacks[6], (S{id("X1"), id("X3"), id("X4")}));
    for (int k : {2, 3, 4}) EXPECT_TRUE(r.stacks[k].empty()) << k;
}

TEST_P(LinkQuery, FailuresCloseTheQueryAndFreeTheStacks) {
    host::dm::set_relation_rows(kObject, "POINTED_BY.MODEL", {row("B1", "M3", "C3", "X3")});
    struct Case {
        const char* routine;
        int nth;
        int want;
    } cases[] = {{"GDMOQ1", 2, 66}, {"G7MQRY", 1, 67}, {"GDMOQR", 3, 68}, {"GMISEL", 1, 69}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        host::journal::reset();
        host::journal::record(true);
        host::journal::fail(c.routine, c.want, c.nth);
        const std::size_t lists = host::live_lists();
        std::vector<std::string> lines;
        auto old = host::set_message_sink([&](std::string_view l) { lines.emplace_back(l); });
        int s[7] = {0, 0, 0, 0, 0, 0, 0}, ier = 0;
        EXPECT_EQ(qlin(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &ier), 1);
        host::set_message_sink(old);
        EXPECT_EQ(ier, c.want);
        EXPECT_FALSE(lines.empty()) << "reported at once";
        EXPECT_EQ(host::live_lists(), lists);
        // Every query opened is closed (a failed open opened none).
        const int opened = host::journal::count("GDMOQR") - (std::string(c.routine) == "GDMOQR");
        EXPECT_EQ(host::journal::count("GDMOQ2"), opened);
        guerjo();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LinkQuery, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
