// Session models written as parts: the part's own row, then the stored part in the session in
// the model's place.
#include <cstring>

#include "host/callconv.h"
#include "host/dmhost/storage_references.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/spacereq/part_writing.h"
#include "host/spacereq/session_entries.h"
#include "multimdl/multimdl.h"
#include "pdhostif/pdhostif.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/frame.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

const host::Bound<decltype(::gdroid1)> stored_identity1{"PDHOSTIF", "GDROID1"};
const host::Bound<decltype(::g7mswa)> swap_in{"MULTIMDL", "G7MSWA"};
const host::Bound<decltype(::mdlodel)> remove_object{"MULTIMDL", "MDLODEL"};

constexpr int kNoActiveModel = 20301, kNoEntryNamed = 16303;
constexpr char kPartRow[] = "00000000";
constexpr char kPartTable[] = "PART_LIST         ";  // 18 characters
constexpr int kWorkAreaLen = 42;

// The active model of the host, made one the session structure holds when it is not: the models
// of the session's entries are tried in turn, their errors muted. After a swap, restore() (or
// the object's end) makes restore_to, the former active model unless changed, active again.
class ActiveModel {
public:
    explicit ActiveModel(const int* wa) : wa_(wa) {}
    ~ActiveModel() { restore(); }
    void restore() {
        if (!swapped_) return;
        swapped_ = false;
        int own = 0;  // the routine's own error stays
        const bool nothing_pending = host::pending_error() == 0;
        // A failed undo is not the routine's result: a call that succeeds leaves no error pending.
        if (swap_in(wa_, &restore_to, &kOne, &kOne, &own) != 0 && nothing_pending) guerjo();
    }
    ActiveModel(const ActiveModel&) = delete;
    ActiveModel& operator=(const ActiveModel&) = delete;

    bool make(int* ier) {
        if (ldmqmo(&kOne, &flag, &former, ier) || dmzrgm(&former, &entry, &flag, ier)) return false;
        active = restore_to = former;
        if (flag != 0) return true;
        int e = 0, end = 0;
        for (int previous = 0;; previous = e) {
            if (dmzsgr(&previous, &e, &end, ier)) return false;
            if (end == 1) break;
            int m = 0, model_end = 0;
            for (int previous_model = 0;; previous_model = m) {
                if (dmzsmo(&e, &previous_model, &m, &model_end, ier)) return false;
                if (model_end == 1) break;
                if (try_swap(m)) {
                    swapped_ = true;
                    active = m;
                    return true;
                }
            }
        }
        *ier = host::post_error(kNoActiveModel);
        return false;
    }

    int flag = 0, former = 0, entry = 0, active = 0, restore_to = 0;

private:
    bool try_swap(int model) {
        const int mute = 0;
        int previous = 0, own = 0;
        gueact(&mute, &previous);
        const bool ok = swap_in(wa_, &model, &kOne, &kOne, &own) == 0;
        if (!ok) guerjo();
        int ignored = 0;
        gueact(&previous, &ignored);
        return ok;
    }

    static constexpr int kOne = 1;
    const int* wa_;
    bool swapped_ = false;
};

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csbinst(const int* wa, const int* model, const char* name, char* env, char* coid, char* compid, int* newmodel,
            int* ier, std::size_t name_len, std::size_t env_len, std::size_t coid_len, std::size_t compid_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBINST");
    host::Bracket bracket("CSBINST", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    *newmodel = 0;
    ActiveModel active(wa);
    const auto failed = [&] {
        active.restore();
        return bracket.fail() ? trace.failed(*ier) : 0;
    };
    const std::string name8 = fixed(std::string_view(name, name_len), 8);
    if (!active.make(ier)) return failed();
    char c[8], d[8], e[8], table[18];
    const int by_reference = 1;
    if (stored_identity1(wa, &by_reference, model, c, d, e, table, ier, 8, 8, 8, 18)) return failed();
    host::copy_out({c, 8}, coid, coid_len);
    host::copy_out({d, 8}, compid, compid_len);
    host::copy_out({e, 8}, env, env_len);
    int old = 0, i1 = 0, i2 = 0, i3 = 0, i5 = 0, w[4] = {}, kind = 0, item = 0;
    char description[70], reference[256];
    if (ldmdov(model, &old, ier) || ldmrmo(&old, &i1, &i2, &i3, description, &i5, ier, sizeof description) ||
        ldmraz(&i1, &i2, &i3, description, &i5, &w[0], &w[1], &w[2], &w[3], &kind, reference, &item, ier,
               sizeof description, sizeof reference))
        return failed();
    if (gdaprt(wa, c, kPartRow, e, kPartTable, description, name8.data(), ier, 8, 8, 8, 18, sizeof description, 8))
        return failed();
    const int one = 1, two = 2, every = 0;  // every visu object that shows it
    int number = *model, work = 0;
    if (kind == 1 ? gdrpam(wa, c, d, e, table, &one, name8.data(), &number, ier, 8, 8, 8, 18, 8)
                  : gdrpao(wa, c, d, e, table, &one, name8.data(), &two, &work, &number, ier, 8, 8, 8, 18, 8))
        return failed();
    int replaced = 0;
    if (ldmdov(model, &replaced, ier) || remove_object(&every, &old, &one, ier)) return failed();
    *newmodel = replaced;
    if (active.former == old) active.restore_to = replaced;
    active.restore();
    bracket.ok();
    return trace.ok();
}

int csbins1(const int* wa, const char* name, const char* env, const char* coid, int* ier, std::size_t name_len,
            std::size_t env_len, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBINS1");
    host::Bracket bracket("CSBINS1", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    ActiveModel active(wa);
    const auto failed = [&] {
        active.restore();
        return bracket.fail() ? trace.failed(*ier) : 0;
    };
    const std::string name8 = fixed(std::string_view(name, name_len), 8),
                      env8 = fixed(std::string_view(env, env_len), 8);
    if (!active.make(ier)) return failed();
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    if (gdapr1(wa, coid, kPartRow, env8.data(), kPartTable, identity, name8.data(), ier, 8, 8, 8, 18, 8))
        return failed();
    int found = 0, e = 0, end = 0;
    for (int previous = 0; found == 0; previous = e) {
        if (dmzsg2(&previous, &e, &end, ier)) return failed();
        if (end == 1) break;
        int m = 0;
        char entry_name[8];
        double placement[12], extra = 0;
        if (dmzrgr(&e, &m, entry_name, placement, &extra, ier, 8)) return failed();
        if (std::memcmp(entry_name, name8.data(), 8) == 0) found = e;
    }
    if (found == 0) return *ier = host::post_error(kNoEntryNamed, {host::rtrim(name8)}), failed();
    if (dmzmg2(&found, ier) || dmzcmo(&found, &active.active, ier)) return failed();
    if (active.flag != 0) {
        // A later failure gives the active model back to the entry that held it, so that no entry
        // is left without it or both hold it.
        bool detached = false;
        const auto undo = [&] {
            int own = 0;  // the routine's own error stays
            if (detached) dmzcmo(&active.entry, &active.active, &own);
            dmzdmo(&found, &active.active, &own);
            return failed();
        };
        int m = 0;
        char held_by[8];
        double placement[12], extra = 0;
        if (dmzrgr(&active.entry, &m, held_by, placement, &extra, ier, 8) ||
            dmzdmo(&active.entry, &active.active, ier))
            return undo();
        detached = true;
        // What the calling application left for this call: $COID, $COMPID, environment, table.
        char area[kWorkAreaLen];
        const int length = kWorkAreaLen, offset = 0, one = 1;
        if (giarea("CSBINS1 ", &length, &offset, area, ier, 8) || giadel("CSBINS1 ", ier, 8)) return undo();
        int result = 0;
        if (gdrpam(wa, area, area + 8, area + 16, area + 24, &one, held_by, &result, ier, 8, 8, 8, 18, 8))
            return undo();
    }
    active.restore();
    bracket.ok();
    return trace.ok();
}

}  // extern "C"
