// A session model written as a part while the active model is one the session structure does not
// hold: another model is swapped in first, and the swap is undone at the end. When the model
// written was the active one, it is its replacement that is made active, never the model that
// was replaced.
#include <gtest/gtest.h>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/spacereq/part_writing.h"
#include "spaceops/tests/work_area_session.h"

namespace {

using namespace sptest;

const host::Bound<decltype(csbinst)> inst_swap{"SPACEOPS", "CSBINST"};

class SessionPartSwapBack : public WorkAreaSession {
protected:
    void SetUp() override {
        WorkAreaSession::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        host::spacereq::reset_part_writing();
        // The login's look-up of the partner's area leaves its miss pending; the undo of a swap
        // drops its own failure only when nothing else is pending.
        guerjo();
        // The active model object's link, as the activation leaves it: overlay 0.
        link(active_, 0);
        swappable(active_);
    }
    void TearDown() override {
        host::journal::reset();
        host::spacereq::reset_part_writing();
        WorkAreaSession::TearDown();
    }
    // The link object between the visu object and a model object: overlay n, identity placement.
    void link(int mo, int n) {
        const int l = mm::make_object(44, 1, 4, 1000);
        mm::add_relation(l, visu_, 3);
        mm::add_relation(mo, l, 3);
        const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        mm::write_record(l, 3, std::span(&n, 1), identity);
    }
    // A model object that a swap may bring forward: its zone's access state is 1.
    static void swappable(int mo) {
        const int record[3] = {0, 0, 1};
        mm::write_record(mm::container_of(mo), 2, record, {});
    }
    // A further model object loaded in the visu object as overlay n.
    int overlay(int n) {
        const int mo = model_object();
        mm::add_relation(visu_, mo, 3);
        link(mo, n);
        swappable(mo);
        return mo;
    }
    // Session model number 1 names the model object, stored as (P1, C1) of the model table.
    void number_one(int mo) {
        host::storage_refs::set_number(1, mo);
        host::storage_refs::set_reference(mo, 2, env8_ + pad("VELKA_MODEL", 18) + id("P1") + id("C1"));
    }
    // Writes model number 1 as a part while the model object active, which no entry holds, is
    // active and held, which the entry "OTHER" holds, can be swapped in; gives NEWMODEL.
    int write_with_swap(int written, int held) {
        number_one(written);
        entry("OTHER", {held});
        sr::set_active_model(active_, 1);
        host::journal::record(true);
        char env[8], coid[8], compid[8];
        const int model = 1;
        int newmodel = 0, ier = 0;
        const std::string name = pad("PUMP-1", 8);
        EXPECT_EQ(host::pending_error(), 0);
        EXPECT_EQ(inst_swap(&kWorkArea, &model, name.data(), env, coid, compid, &newmodel, &ier, 8, 8, 8, 8), 0)
            << host::error_message(ier);
        int now = 0;
        EXPECT_EQ(ldmdov(&model, &now, &ier), 0) << ier;
        EXPECT_EQ(newmodel, now);
        EXPECT_NE(newmodel, written);
        // The entry's model was swapped in and the swap undone: two swaps through the work area.
        EXPECT_EQ(host::journal::count("MDLWA"), 2);
        EXPECT_EQ(host::pending_error(), 0) << host::error_message(host::pending_error());
        return newmodel;
    }
    int active_object() const {
        const auto r = mm::relations(visu_);
        return r.size() >= 2 ? r[1].first : 0;
    }
};

TEST_P(SessionPartSwapBack, ActiveModelWrittenIsNotMadeActiveAgain) {
    const int held = overlay(1);
    write_with_swap(active_, held);
    // The replacement has no model object of its own in this session, so bringing it forward
    // fails quietly. The model it replaced stays an overlay here (the removal finds visu objects
    // through their set, which this one is not in): it must not be swapped in again.
    EXPECT_NE(active_object(), active_);
}

TEST_P(SessionPartSwapBack, OverlayWrittenLeavesTheFormerActiveModelActive) {
    const int held = overlay(1), written = overlay(2);
    write_with_swap(written, held);
    EXPECT_EQ(active_object(), active_);
}

INSTANTIATE_TEST_SUITE_P(Backends, SessionPartSwapBack,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
