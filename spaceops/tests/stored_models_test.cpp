// The stored models of the session by session entry, from a work area of the multi-model session.
#include <gtest/gtest.h>

#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "spaceops/tests/work_area_session.h"

namespace {

using namespace sptest;

const host::Bound<decltype(csbanss)> anss{"SPACEOPS", "CSBANSS"};

class StoredModels : public WorkAreaSession {
protected:
    struct Result {
        int rc = -1, ier = -1;
        std::vector<std::string> s[7];
    };
    Result run() {
        Result r;
        int h[7] = {9, 9, 9, 9, 9, 9, 9};
        r.rc = anss(&kWorkArea, &h[0], &h[1], &h[2], &h[3], &h[4], &h[5], &h[6], &r.ier);
        for (int k = 0; k < 7; ++k) {
            r.s[k] = elements(h[k]);
            if (h[k] == 0) r.s[k] = {"<none>"};
        }
        drop({&h[0], &h[1], &h[2], &h[3], &h[4], &h[5], &h[6]});
        return r;
    }
};

TEST_P(StoredModels, GroupedByEntry) {
    const int m2 = model_object(), m3 = model_object(), m4 = model_object(), m5 = model_object();
    in_work_area(active_, 1, true, "P1", "C1", 2);
    in_work_area(m2, 2, false, "", "", 1);
    in_work_area(m3, 3, true, "P3", "C3", 2);
    in_work_area(m5, 5, true, "P5", "C5", 1);
    // Three models of which two are stored; one model outside the work area; one stored model
    // of storage kind 1.
    const int e1 = entry("ASSY", {active_, m2, m3});
    entry("LOOSE", {m4});
    const int e3 = entry("PUMP", {m5});
    const Result r = run();
    ASSERT_EQ(r.rc, 0) << r.ier;
    using S = std::vector<std::string>;
    EXPECT_EQ(r.s[0], (S{be(e1), be(e3)}));
    EXPECT_EQ(r.s[1], (S{be(active_), be(m3), be(m5)}));
    EXPECT_EQ(r.s[2], (S{be(2), be(1)}));
    EXPECT_EQ(r.s[3], (S{be(0), be(1)}));
    EXPECT_EQ(r.s[4], (S{env8_, env8_}));
    EXPECT_EQ(r.s[5], (S{id("P3"), id("P5")}));
    EXPECT_EQ(r.s[6], (S{id("C1"), id("C3"), id("C5")}));
}

TEST_P(StoredModels, UnstoredLastModelLeavesTheStoredOnesPart) {
    // The environment and part of an entry are those of its last stored model, also when a model
    // that is not stored follows it.
    const int m2 = model_object();
    in_work_area(active_, 1, true, "P1", "C1", 2);
    in_work_area(m2, 2, false, "", "", 1);
    entry("ASSY", {active_, m2});
    const Result r = run();
    ASSERT_EQ(r.rc, 0) << r.ier;
    using S = std::vector<std::string>;
    EXPECT_EQ(r.s[2], (S{be(1)}));
    EXPECT_EQ(r.s[3], (S{be(1)})) << "the last model walked gives the kind";
    EXPECT_EQ(r.s[4], (S{env8_}));
    EXPECT_EQ(r.s[5], (S{id("P1")}));
    EXPECT_EQ(r.s[6], (S{id("C1")}));
}

TEST_P(StoredModels, NothingStoredLeavesNoStacks) {
    in_work_area(active_, 1, false, "", "", 1);
    entry("ASSY", {active_});
    const std::size_t lists = host::live_lists();
    const Result r = run();
    ASSERT_EQ(r.rc, 0) << r.ier;
    for (const auto& s : r.s) EXPECT_EQ(s, std::vector<std::string>{"<none>"});
    EXPECT_EQ(host::live_lists(), lists);
}

TEST_P(StoredModels, AnotherFailureEndsTheCall) {
    in_work_area(active_, 1, true, "P1", "C1", 2);
    entry("ASSY", {active_});
    host::journal::fail("LDMRAZ", 58, 2);
    const Result r = run();
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.ier, 58);
    // What was pushed stays with the caller.
    EXPECT_EQ(r.s[1], std::vector<std::string>{be(active_)});
    guerjo();
}

INSTANTIATE_TEST_SUITE_P(Backends, StoredModels, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
