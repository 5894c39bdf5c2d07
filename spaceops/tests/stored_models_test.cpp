// The stored models of the session by session entry, from a work area of the multi-model session.
#include <gtest/gtest.h>

#include "host/dmhost/storage_references.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/spacereq/session_entries.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;
namespace mm = host::mmsession;
namespace sr = host::spacereq;

const host::Bound<decltype(csbanss)> anss{"SPACEOPS", "CSBANSS"};
constexpr int kWorkArea = 3;

class StoredModels : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        sr::reset_entries();
        host::storage_refs::clear();
        // The work area's active model object, shown by a visu object whose first relation is the
        // host model of the work area's number.
        active_ = model_object();
        const int zero = 0;
        int ier = 0;
        ASSERT_EQ(mdlact(&kWorkArea, &active_, &zero, &zero, &ier), 0) << ier;
        visu_ = mm::make_object(40, 3);
        mm::add_relation(visu_, mm::loaded(kWorkArea)->element, 5);
        mm::add_relation(visu_, active_, 3);
    }
    void TearDown() override {
        host::storage_refs::clear();
        sr::reset_entries();
        SpaceSession::TearDown();
    }
    static int model_object() {
        const int zone = mm::make_object(42, 1);
        const int memory[1] = {7};
        mm::write_record(zone, 401, memory, {});
        return mm::make_object(43, 1, 0, 0, zone);
    }
    // A model object of the work area as overlay n, stored (kind 2, with its identifiers) or not;
    // kind: the storage kind the host model layer gives for the model object itself.
    void in_work_area(int mo, int n, bool stored, const std::string& coid, const std::string& compid, int kind) {
        const int l = mm::make_object(44, 1, 4, 1000);
        mm::add_relation(l, visu_, 3);
        mm::add_relation(mo, l, 3);
        mm::write_record(l, 3, std::span(&n, 1), {});
        const int reference = 1000 + n;
        host::storage_refs::set_number(n, reference);
        host::storage_refs::set_reference(
            reference, stored ? 2 : 1, stored ? env8_ + pad("VELKA_MODEL", 18) + id(coid) + id(compid) : "");
        host::storage_refs::set_reference(mo, kind, "");
    }
    int entry(const std::string& name, std::vector<int> models) {
        sr::SessionEntry e;
        e.name = name;
        e.model = models.front();
        e.more_models.assign(models.begin() + 1, models.end());
        return sr::add_entry(e);
    }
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
    static std::string be(int v) {
        std::string b(4, '\0');
        host::store_be32(b.data(), std::uint32_t(v));
        return b;
    }
    int active_ = 0, visu_ = 0;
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
