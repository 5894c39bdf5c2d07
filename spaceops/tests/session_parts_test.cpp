// Session models written as parts: the part's own row, the stored part in the model's place, and
// the session entry of a part written with an identity placement.
#include <gtest/gtest.h>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/spacereq/part_writing.h"
#include "spaceops/tests/work_area_session.h"

namespace {

using namespace sptest;

const host::Bound<decltype(csbinst)> inst{"SPACEOPS", "CSBINST"};
const host::Bound<decltype(csbins1)> ins1{"SPACEOPS", "CSBINS1"};

class SessionParts : public WorkAreaSession {
protected:
    void TearDown() override {
        host::journal::reset();
        WorkAreaSession::TearDown();
    }
    // A model object of the work area as overlay n, stored as (coid, compid) of the model table;
    // the host's number of it is the model object itself.
    void stored(int mo, int n, const std::string& coid, const std::string& compid) {
        in_work_area(mo, n, true, coid, compid, 2);
        host::storage_refs::set_number(n, mo);
        host::storage_refs::set_reference(mo, 2, env8_ + pad("VELKA_MODEL", 18) + id(coid) + id(compid));
    }
    // The active model, stored as (P1, C1) and held by the entry "ASSY", as overlay 1.
    void one_stored_model() {
        stored(active_, 1, "P1", "C1");
        entry("ASSY", {active_});
        sr::set_active_model(active_, 1);
    }
    struct Inst {
        int rc = -1, ier = -1, newmodel = -1;
        std::string env, coid, compid;
    };
    Inst run_inst(int model, const std::string& name) {
        Inst r;
        char env[8], coid[8], compid[8];
        const std::string n = pad(name, 8);
        r.rc = inst(&kWorkArea, &model, n.data(), env, coid, compid, &r.newmodel, &r.ier, 8, 8, 8, 8);
        r.env.assign(env, 8), r.coid.assign(coid, 8), r.compid.assign(compid, 8);
        return r;
    }
    int run_ins1(const std::string& name, const std::string& coid, int* ier) {
        const std::string n = pad(name, 8), c = id(coid);
        return ins1(&kWorkArea, n.data(), env8_.data(), c.data(), ier, 8, 8, 8);
    }
    // The part numbers of the own rows of a part in PART_LIST.
    std::vector<std::string> part_rows(const std::string& coid) {
        std::vector<std::string> out;
        for (const auto& r : rows("PART_LIST", {"S_PART_NUMBER"}, 8, id(coid)))
            if (r[0] == kPartRow) out.emplace_back(host::rtrim(r[1]));
        return out;
    }
};

TEST_P(SessionParts, ModelWrittenAsPartTakesItsPlace) {
    one_stored_model();
    const Inst r = run_inst(1, "PUMP-1");
    ASSERT_EQ(r.rc, 0) << r.ier;
    EXPECT_EQ(r.env, env8_);
    EXPECT_EQ(r.coid, id("P1"));
    EXPECT_EQ(r.compid, id("C1"));
    EXPECT_EQ(part_rows("P1"), std::vector<std::string>{"PUMP-1"});
    // Storage kind 2: the object goes in through gdrpao, with the model's own identifiers.
    const auto& w = sr::part_writes();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].routine, "GDAPRT");
    EXPECT_EQ(w[0].compid, kPartRow);
    EXPECT_EQ(w[0].table, pad("PART_LIST", 18));
    EXPECT_EQ(w[1].routine, "GDRPAO");
    EXPECT_EQ(w[1].compid, id("C1"));
    EXPECT_EQ(w[1].table, pad("VELKA_MODEL", 18));
    EXPECT_EQ(w[1].name, pad("PUMP-1", 8));
    EXPECT_EQ(w[1].model, 1);
    // The number now names the replacement, which NEWMODEL gives.
    int now = 0, ier = 0;
    const int number = 1;
    ASSERT_EQ(ldmdov(&number, &now, &ier), 0) << ier;
    EXPECT_EQ(r.newmodel, now);
    EXPECT_NE(r.newmodel, active_);
}

TEST_P(SessionParts, AnotherModelMadeActiveFirst) {
    // The active model is held by no entry: the models of the entries are tried in turn, and one
    // that is not in the work area fails quietly before the work area's own.
    const int former = model_object(), loose = model_object();
    stored(active_, 1, "P1", "C1");
    entry("LOOSE", {loose});
    entry("ASSY", {active_});
    sr::set_active_model(former, 1);
    host::journal::record(true);
    const Inst r = run_inst(1, "PUMP-1");
    ASSERT_EQ(r.rc, 0) << r.ier;
    EXPECT_EQ(part_rows("P1"), std::vector<std::string>{"PUMP-1"});
    std::vector<std::string> swaps;
    for (const auto& c : host::journal::calls())
        if (c.routine == "MDLWA" || c.routine == "GDAPRT" || c.routine == "SLURESET") swaps.push_back(c.routine);
    // Two tries, the write, the old model object's removal, then the former active model made
    // active again.
    EXPECT_EQ(swaps, (std::vector<std::string>{"MDLWA", "MDLWA", "GDAPRT", "SLURESET", "MDLWA"}));
}

TEST_P(SessionParts, SwapUndoneOnFailure) {
    const int former = model_object(), loose = model_object();
    stored(active_, 1, "P1", "C1");
    entry("LOOSE", {loose});
    entry("ASSY", {active_});
    sr::set_active_model(former, 1);
    host::journal::record(true);
    host::journal::fail("GDAPRT", 77);
    const Inst r = run_inst(1, "PUMP-1");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.ier, 77) << "the routine's own error stays";
    EXPECT_EQ(host::journal::count("MDLWA"), 3) << "two tries, then the swap undone";
    EXPECT_TRUE(part_rows("P1").empty());
    guerjo();
}

TEST_P(SessionParts, FailedUndoLeavesNoErrorPending) {
    const int former = model_object(), loose = model_object();
    stored(active_, 1, "P1", "C1");
    entry("LOOSE", {loose});
    entry("ASSY", {active_});
    sr::set_active_model(former, 1);
    host::journal::fail("MDLWA", 77, 3);  // the undo
    const Inst r = run_inst(1, "PUMP-1");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(host::pending_error(), 0);
    EXPECT_EQ(part_rows("P1"), std::vector<std::string>{"PUMP-1"});
    guerjo();
}

TEST_P(SessionParts, NoModelThatCanBeActive) {
    // The active model is none the session holds, and the session has no entries to try.
    stored(active_, 1, "P1", "C1");
    sr::set_active_model(0, 0);
    const Inst r = run_inst(1, "PUMP-1");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.ier, 20301);
    EXPECT_TRUE(part_rows("P1").empty());
    guerjo();
}

// An injected failure of each host service ends the call with its code; nothing written before
// the failing step goes, nothing after it is written.
TEST_P(SessionParts, HostFailuresEndTheCall) {
    struct Case {
        const char* routine;
        int nth;
        bool row_written;
    };
    // LDMDOV runs for the stored identity, for the old number and for the new one; SLURESET is the session step of the model removal,
    // which gives its own code.
    for (const Case& c : {Case{"LDMQMO", 1, false}, Case{"DMZRGM", 1, false}, Case{"LDMDOV", 1, false},
                          Case{"LDMDOV", 2, false}, Case{"LDMRMO", 1, false}, Case{"GDAPRT", 1, false},
                          Case{"GDRPAO", 1, true}, Case{"LDMDOV", 3, true}, Case{"SLURESET", 1, true}}) {
        SCOPED_TRACE(c.routine);
        ASSERT_NE(exec("DELETE FROM " + env_ + ".PART_LIST WHERE $COID = " + hexs(id("P1"))), 1);
        sr::reset_part_writing();
        host::storage_refs::clear();
        sr::reset_entries();
        one_stored_model();
        host::journal::fail(c.routine, 77, c.nth);
        const std::size_t lists = host::live_lists();
        const Inst r = run_inst(1, "PUMP-1");
        EXPECT_EQ(r.rc, 1);
        if (std::string_view(c.routine) != "SLURESET") {
            EXPECT_EQ(r.ier, 77);
        }
        EXPECT_NE(r.ier, 0);
        EXPECT_EQ(part_rows("P1").empty(), !c.row_written);
        EXPECT_EQ(host::live_lists(), lists) << "no stack left with the caller";
        host::journal::reset();
        guerjo();
    }
}

TEST_P(SessionParts, EntryOfTheNameGetsTheActiveModel) {
    const int m2 = model_object();
    stored(active_, 1, "P1", "C1");
    in_work_area(m2, 2, false, "", "", 1);
    const int holder = entry("ASSY", {active_});
    const int target = entry("PUMP", {m2});
    sr::set_active_model(active_, 1);
    // The object that takes the active model's place in the entry that held it.
    std::string area = id("P9") + id("C9") + env8_ + pad("VELKA_MODEL", 18);
    const int len = int(area.size());
    int ier = 0;
    ASSERT_EQ(giawri("CSBINS1 ", &len, area.data(), &ier, 8), 0) << ier;
    ASSERT_EQ(run_ins1("PUMP", "P7", &ier), 0) << ier;
    EXPECT_EQ(part_rows("P7"), std::vector<std::string>{"PUMP"});
    ASSERT_NE(sr::entry(target), nullptr);
    EXPECT_EQ(sr::entry(target)->more_models, std::vector<int>{active_});
    EXPECT_EQ(sr::entry(holder)->model, 0) << "the active model left the entry that held it";
    const auto& w = sr::part_writes();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].routine, "GDAPR1");
    EXPECT_EQ(w[0].placement, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(w[1].routine, "GDRPAM");
    EXPECT_EQ(w[1].coid, id("P9"));
    EXPECT_EQ(w[1].compid, id("C9"));
    EXPECT_EQ(w[1].name, pad("ASSY", 8));
    // The area was the call's: it is gone.
    char back[42];
    const int zero = 0;
    EXPECT_NE(giarea("CSBINS1 ", &len, &zero, back, &ier, 8), 0);
    guerjo();
}

TEST_P(SessionParts, NoEntryOfTheNameAfterTheRowIsWritten) {
    one_stored_model();
    int ier = 0;
    EXPECT_EQ(run_ins1("NONE", "P7", &ier), 1);
    EXPECT_EQ(ier, 16303);
    EXPECT_EQ(part_rows("P7"), std::vector<std::string>{"NONE"});
    guerjo();
}

TEST_P(SessionParts, NameTextNeverChangesTheStatement) {
    one_stored_model();
    const Inst r = run_inst(1, "A'B");
    ASSERT_EQ(r.rc, 0) << r.ier;
    EXPECT_EQ(part_rows("P1"), std::vector<std::string>{"A'B"});
}

TEST_P(SessionParts, NameWithNulRefusedBeforeTheRowGoes) {
    one_stored_model();
    ASSERT_EQ(run_inst(1, "OLD").rc, 0);
    sr::set_active_model(active_, 1);
    host::storage_refs::set_number(1, active_);
    const Inst r = run_inst(1, std::string("A\0B", 3));
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.ier, 16410);
    EXPECT_EQ(part_rows("P1"), std::vector<std::string>{"OLD"});
    guerjo();
}

// A failure after the active model was attached to the entry of the name leaves the entries as
// they were: the model stays with the entry that held it, and only there.
TEST_P(SessionParts, EntriesAsTheyWereAfterALateFailure) {
    struct Case {
        const char* routine;
        int nth;
    };
    // DMZRGR: the walk reads the two entries, then the one that holds the active model; "" runs
    // without the work area the calling application leaves.
    for (const Case& c : {Case{"DMZRGR", 3}, Case{"DMZDMO", 1}, Case{"GIAREA", 1}, Case{"GDRPAM", 1}, Case{"", 0}}) {
        SCOPED_TRACE(c.routine);
        sr::reset_entries();
        sr::reset_part_writing();
        host::storage_refs::clear();
        const int m2 = model_object();
        stored(active_, 1, "P1", "C1");
        in_work_area(m2, 2, false, "", "", 1);
        const int holder = entry("ASSY", {active_});
        const int target = entry("PUMP", {m2});
        sr::set_active_model(active_, 1);
        int ier = 0;
        if (*c.routine) {
            const std::string area = id("P9") + id("C9") + env8_ + pad("VELKA_MODEL", 18);
            const int len = int(area.size());
            ASSERT_EQ(giawri("CSBINS1 ", &len, area.data(), &ier, 8), 0) << ier;
            host::journal::fail(c.routine, 77, c.nth);
        }
        EXPECT_EQ(run_ins1("PUMP", "P7", &ier), 1);
        EXPECT_NE(ier, 0);
        if (*c.routine) {
            EXPECT_EQ(ier, 77);
        }
        EXPECT_EQ(sr::entry(holder)->model, active_);
        EXPECT_EQ(sr::entry(target)->model, m2);
        EXPECT_TRUE(sr::entry(target)->more_models.empty());
        host::journal::reset();
        const int zero = 0;
        char back[42];
        const int len = 42;
        if (giarea("CSBINS1 ", &len, &zero, back, &ier, 8) == 0) giadel("CSBINS1 ", &ier, 8);
        guerjo();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SessionParts, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
