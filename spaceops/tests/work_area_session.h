#pragma once
// The assembly session with a work area of the multi-model session: its active model object shown
// by a visu object, further model objects as its overlays, and session entries holding them.
#include <gtest/gtest.h>

#include "host/dmhost/storage_references.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/spacereq/session_entries.h"
#include "spaceops/tests/space_session.h"

namespace sptest {

namespace mm = host::mmsession;
namespace sr = host::spacereq;

inline constexpr int kWorkArea = 3;

class WorkAreaSession : public SpaceSession {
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
    static std::string be(int v) {
        std::string b(4, '\0');
        host::store_be32(b.data(), std::uint32_t(v));
        return b;
    }
    int active_ = 0, visu_ = 0;
};

}  // namespace sptest
