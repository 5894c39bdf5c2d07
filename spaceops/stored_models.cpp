// Which models of the session come from the database, grouped by the entries of the session
// structure.
#include <cstring>

#include "host/callconv.h"
#include "host/dmhost/storage_references.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/mmsession/temporaries.h"
#include "host/mmsession/work_area.h"
#include "host/spacereq/session_entries.h"
#include "pdhostif/pdhostif.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/instances.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

const host::Bound<decltype(::gdroid1)> stored_reference{"PDHOSTIF", "GDROID1"};

// The one error of the reference read that csbanss takes as "skip this model"; another code ends
// the whole call.
constexpr int kNotStored = 16125;

// The storage kind of a session model, as the host model layer gives it.
bool storage_kind(int model, int* kind, int* ier) {
    // The first call fills i1, i2, i3, name and i5 from the model handle, and the second takes
    // them as its input, so kind is set only when both answer 0.
    int i1 = 0, i2 = 0, i3 = 0, i5 = 0, w[4] = {}, item = 0;
    char name[70], reference[256];
    return ldmrmo(&model, &i1, &i2, &i3, name, &i5, ier, sizeof name) == 0 &&
           ldmraz(&i1, &i2, &i3, name, &i5, &w[0], &w[1], &w[2], &w[3], kind, reference, &item, ier, sizeof name,
                  sizeof reference) == 0;
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csbanss(const int* wa, int* entries, int* models, int* counts, int* kinds, int* envs, int* coids, int* compids,
            int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBANSS");
    host::Bracket bracket("CSBANSS", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    // The order matters: the creation loop gives the first four 4-byte elements and the last three
    // 8-byte ones.
    int* stacks[7] = {entries, models, counts, kinds, envs, coids, compids};
    for (int* s : stacks) *s = 0;
    const auto failed = [&] { return bracket.fail() ? trace.failed(*ier) : 0; };
    const int four = 4, eight = 8;
    for (int k = 0; k < 7; ++k)
        if (gusini(k < 4 ? &four : &eight, stacks[k], ier)) return failed();
    int map = 0, flag = 0;
    if (mdlam(wa, &map, &flag, ier)) return failed();
    int entry = 0, end = 0, pushed = 0;
    for (int previous = 0;; previous = entry) {
        if (dmzsgr(&previous, &entry, &end, ier)) return failed();
        if (end == 1) break;
        int stored = 0, model = 0, last = 0, model_end = 0;
        // The environment and $COID of the last stored model: a failing read blanks its outputs.
        char coid[8], compid[8], env[8], table[18], last_coid[8], last_env[8];
        for (int previous_model = 0;; previous_model = model) {
            if (dmzsmo(&entry, &previous_model, &model, &model_end, ier)) return failed();
            if (model_end == 1) break;
            // Taken before the tests for a stored model, so the kind is that of the entry's last
            // model even when that one is not stored. With models 5 (stored) and 6 (not), the
            // entry gets count 1, the environment and $COID of 5, and the kind of 6.
            last = model;
            // With flag 0 the map is not consulted: no model counts as stored and the call ends
            // without stacks.
            if (flag == 0) continue;
            int state = 0, link = 0, overlay_count = 0, number = 0;
            if (mdlomap(&map, &model, &state, &link, &overlay_count, &number, ier)) return failed();
            if (state != 1) continue;
            const int by_reference = 1;
            // The lookup goes by the number the map gave, not by the session's model handle.
            if (stored_reference(wa, &by_reference, &number, coid, compid, env, table, ier, 8, 8, 8, 18)) {
                if (*ier != kNotStored) return failed();
                guerjo();
                *ier = 0;
                continue;
            }
            std::memcpy(last_coid, coid, 8);
            std::memcpy(last_env, env, 8);
            int pos = 0;
            // Models and compids grow together, one element per stored model, in entry order.
            // Counts divides them: with counts 2 and 3, the second entry owns elements 3 to 5.
            if (!push_int(*models, model, ier) || guspus(compids, compid, &pos, ier)) return failed();
            ++stored;
        }
        // Also guards last_env and last_coid, which are unset until a model of this entry was
        // stored.
        if (stored == 0) continue;
        int pos = 0, kind = 0;
        // The order of the chain matters: storage_kind must set kind before the last push reads
        // it.
        if (!push_int(*entries, entry, ier) || guspus(envs, last_env, &pos, ier) || guspus(coids, last_coid, &pos, ier) ||
            !push_int(*counts, stored, ier) || !storage_kind(last, &kind, ier) ||
            !push_int(*kinds, kind == 1 ? 1 : 0, ier))
            return failed();
        ++pushed;
    }
    // No entry counted means no model was pushed either, so all seven stacks are empty here.
    if (pushed == 0) {
        for (int* s : stacks)
            if (!free_stacks(s, 1, ier)) return failed();
    }
    bracket.ok();
    return trace.ok();
}

}  // extern "C"
