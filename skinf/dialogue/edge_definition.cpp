// The EDGE fillet's definition steps: a fresh definition cleared of what the previous one left,
// with the topology of the element to fillet built, and a pick on a computed result making it the
// element to fillet.
#include <cstdint>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/dialogue/input_kinds.h"
#include "host/drafting/services.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_topology_kernels.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "host/model/skins.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
namespace topo = host::skin_topology;

}  // namespace

extern "C" {

// Returns at once while a topology is held, so repeated calls keep the one already built.
// Otherwise the cleanup list is drained first, then the previous definition's lists, and the
// topology is built last. Command code 42 keeps the radius points, the designations and the skin
// table; any other code clears them.
int sktcha() {
    return skinf::dialogue::debug_step([](int* ier) {
        // The trace number joins the step and the host's code: step 7 failing with 27 gives 70027.
        // *ier is left unchanged, so the failure stays pending.
        const auto failed = [&](int at) { skinf::engine::trace(10000 * at + *ier, "SKTCHA;"); };
        if (topo::get(topo::word::kTopology) != 0) return;
        const int model = 1, lit = 0, shown = 1;
        std::int32_t code = 0, cleanup = 0, edges = 0, kept = 0, ends = 0, points = 0, designations = 0, side1 = 0,
                     elem1 = 0;
        if (read(kSettings, settings::kCommandCode, code, ier)) return failed(1);
        if (read(kStacks, stacks::kCleanup, cleanup, ier)) return failed(2);
        skinf::engine::drain_records(cleanup, true, [&](const unsigned char* rec) {
            // The sign of an entry picks its treatment: 12 is deleted, while -12 leaves element 12
            // standing and only turns its highlight off. Failures go to dropped, so one bad entry
            // does not stop the definition.
            const int e = skinf::engine::list_entry(rec), target = e < 0 ? -e : e;
            int dropped = 0;
            if (e >= 0) gidelt(&model, &target, &dropped);
            else giihlt(&model, &target, &lit, &dropped);
        }, ier);
        // The handles are copied before any exchange, so edges and kept go on naming the original
        // lists after the two stack words are swapped below.
        if (read(kStacks, stacks::kEdges, edges, ier) || read(kStacks, stacks::kEdgesKept, kept, ier) ||
            read(kStacks, stacks::kEndPts, ends, ier) || read(kStacks, stacks::kRadPts, points, ier) ||
            read(kStacks, stacks::kDesig, designations, ier) || read(kSelection, selection::kSide1, side1, ier))
            return failed(3);
        if (code == 42) {
            int size = 0, n = 0;
            if (gusinf(&kept, &size, &n, ier)) return failed(4);
            if (side1 != 0 && n > 0) {
                // The result's curves become the current list; the element's go, their edges shown again.
                if (write(kStacks, stacks::kEdges, kept, ier)) return failed(5);
                // The old list is exchanged rather than freed, so each word still has its own
                // stack and skufin frees each handle once.
                if (write(kStacks, stacks::kEdgesKept, edges, ier)) return failed(6);
                unsigned char rec[kEdgeRecordBytes] = {};
                int empty = 0, records = 0;
                if (skinf::engine::count_records(edges, kEdgeRecordBytes, records, ier)) return failed(7);
                for (;;) {
                    if (guspop(&edges, rec, &empty, ier)) return failed(7);
                    if (empty) break;
                    const int curve = skinf::engine::record_word(rec, 1), edge = skinf::engine::record_word(rec, 2);
                    int parent = 0, e = 0;
                    const int one = 1;
                    // The edge shown again is the parent of word 2; without a parent nothing is
                    // shown. The calls are chained, so a curve that cannot be deleted also leaves
                    // its edge untouched.
                    if (gidelt(&model, &curve, &e) || girmnp(&model, &edge, &one, &parent, &e) ||
                        (parent && giitnp(&model, &parent, &shown, &e))) {
                        *ier = e;
                        // The failure is cleared after guerjo, so one bad record does not keep the
                        // rest of the list from being emptied.
                        failed(31);
                        guerjo();
                        *ier = 0;
                    }
                }
            }
        } else {
            unsigned char rec[kEdgeRecordBytes] = {};
            int empty = 0, records = 0;
            if (skinf::engine::count_records(kept, kEdgeRecordBytes, records, ier) ||
                skinf::engine::count_records(ends, kEndPointBytes, records, ier))
                return failed(8);
            for (;;) {
                if (guspop(&kept, rec, &empty, ier)) return failed(8);
                if (empty) break;
                const int curve = skinf::engine::record_word(rec, 1);
                // Unlike the loop for code 42, a failed deletion ends the step here.
                if (gidelt(&model, &curve, ier)) return failed(9);
            }
            for (;;) {
                if (guspop(&ends, rec, &empty, ier)) return failed(10);
                if (empty) break;
                const int point = skinf::engine::record_word(rec, 1);
                if (gidelt(&model, &point, ier)) return failed(11);
            }
            skinf::engine::drain_records(points, true, [&](const unsigned char* r) {
                int dropped = 0;
                // A radius point can name two elements, in words 1 and 6; zero means none.
                for (int w : {1, 6}) {
                    const int e = skinf::engine::record_word(r, w);
                    if (e) gidelt(&model, &e, &dropped);
                }
            }, ier);
            if (gusemp(&designations, ier)) return failed(12);
            const int table = topo::get(topo::word::kTable);
            if (table && detes(&table, ier)) return failed(13);
            // Cleared together with the deletion, since skufin and release_topology would
            // otherwise delete the same handle again.
            topo::set(topo::word::kTable, 0);
        }
        // Tested only after the clearing, so a definition without an element still drops what the
        // previous one left.
        if (read(kSelection, selection::kElem1, elem1, ier)) return failed(14);
        if (elem1 == 0) return;
        if (istini(ier)) return failed(15);
        if (istcha(&elem1, topo::skmtop().data(), ier)) return failed(16);
    });
}

}  // extern "C"

namespace {

constexpr int kSelectionInput = 5, kResultStillUsed = 27;

// Accepts 2, 3 and 20 to 23 inclusive; 19 and 24 are refused.
bool is_edge_kind(int type) { return type == 2 || type == 3 || (type >= 20 && type <= 23); }

// Whether a picked element is a curve, edge or face of the fillet-curve records of a stack.
int picked_in(int stack, int element, int type, int code, bool& found, int* ier) {
    // Reset before the first host call, so an empty stack or a failure gives false; the return
    // value reports failure only.
    found = false;
    std::vector<std::vector<int>> records;
    if (skinf::engine::stack_records(stack, 5, records, ier)) return 1;
    const int model = 1, one = 1;
    for (const auto& r : records) {
        // These rows count from 0 where record_word counts from 1: r[0] is the curve (word 1) and
        // r[1] the edge (word 2). A face matches on either r[3] or r[4].
        if (type == host::model::kind::kFace) {
            found = r[3] == element || r[4] == element;
        } else if (code == 1) {
            found = r[0] == element;
        } else {
            int parent = 0;
            if (girmnp(&model, &r[1], &one, &parent, ier)) return 1;
            // The parent takes the edge's place when there is one: with r[1] = 57 and parent 50, a
            // pick of 50 matches and a pick of 57 does not.
            found = (parent ? parent : r[1]) == element;
        }
        if (found) return 0;
    }
    return 0;
}

}  // namespace

extern "C" {

// Acts only while a result is shown and no topology is held. Afterwards the code is 41 and side1
// is zero, and either makes another call return at once. With code 41, sktcha takes its clearing
// branch and builds the topology of the new elem1.
int sktmod() {
    return skinf::dialogue::debug_step([](int* ier) {
        const auto failed = [&](int at) { skinf::engine::trace(10000 * at + *ier, "SKTMOD;"); };
        if (topo::get(topo::word::kTopology) != 0) return;
        std::int32_t code = 0, side1 = 0, edges = 0, kept = 0, elem1 = 0;
        if (read(kSettings, settings::kCommandCode, code, ier)) return failed(1);
        if (code == 41) return;
        if (read(kSelection, selection::kSide1, side1, ier)) return failed(2);
        if (side1 == 0) return;
        const int latest = 0, model = 1;
        int kind = 0;
        if (gminte(&latest, &kind, ier)) return failed(3);
        if (kind != kSelectionInput) return;
        int element = 0, second = 0, type = 0, form = 0, made = 0;
        if (gmisel(&latest, &element, &second, ier)) return failed(4);
        if (girtps(&model, &element, &type, &form, &made, ier)) return failed(5);
        if (type != host::model::kind::kFace && !is_edge_kind(type)) return;
        if (read(kStacks, stacks::kEdges, edges, ier) || read(kStacks, stacks::kEdgesKept, kept, ier))
            return failed(6);
        bool found = false;
        if (picked_in(edges, element, type, made, found, ier)) return failed(7);
        if (!found) {
            bool kept_found = false;
            if (type != host::model::kind::kFace && picked_in(kept, element, type, made, kept_found, ier))
                return failed(8);
            // A curve or edge of the kept list is a valid pick that changes nothing. Any other
            // miss, including a face absent from the current list, is only traced, as 160000 when
            // *ier is zero.
            if (!kept_found) return failed(16);
            return;
        }
        // The result shown becomes the element to fillet; the element it replaces goes.
        if (write(kSelection, selection::kPick1, 0, ier) || write(kSettings, settings::kCommandCode, 41, ier))
            return failed(9);
        if (read(kSelection, selection::kElem1, elem1, ier)) return failed(10);
        if (gicdte(&model, &elem1, ier)) {
            // Stops before elem1 is overwritten, so an element that could not be deleted stays
            // recorded. After any other failure the exchange goes on.
            if (*ier == kResultStillUsed) return failed(11);
            const int zero = 0;
            guedis(&zero, &zero);
            *ier = 0;
        }
        // elem1 takes the result before side1 is cleared, so the result stays recorded in at least
        // one word between the two writes.
        if (write(kSelection, selection::kElem1, side1, ier) || write(kSelection, selection::kSide1, 0, ier))
            return failed(12);
        if (giok(&model, ier)) return failed(13);
    });
}

}  // extern "C"
