// The EDGE fillet's steps around its computation: after the element to fillet is designated its
// fillet curves are recorded and the next designation is pre-answered with the face or edge the
// element was designated through; the finish, and the back steps of the designation of the
// element and of the computation.
#include <cstdint>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/dialogue/detail_space.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "host/model/skins.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/work_areas.h"

namespace {
using namespace skinf::area;
constexpr int kNoFilletCurve = 20037;
}  // namespace

extern "C" {

// The lambda answers true only when the next designation has been pre-answered. Every other way
// out, a plain miss without an error included, goes on to remove the pick point.
int sktfve() {
    return skinf::dialogue::debug_step([](int* ier) {
        const int model = 1, latest = 0;
        // Done: the designation pre-answered; the pick point is kept for it.
        const auto preselected = [&]() -> bool {
            std::int32_t element = 0, how = 0, edges = 0;
            if (read(kSelection, selection::kElem1, element, ier) || read(kSelection, selection::kHow1, how, ier))
                return false;
            const int mode = 1;
            // This has to run before the stack is read, since the records looked through below are
            // the ones it makes. The finish and the designation's back step call it with 0 instead
            // of 1.
            if (skgfve(&element, &mode, ier)) return false;
            std::vector<std::vector<int>> records;
            if (read(kStacks, stacks::kEdges, edges, ier) || skinf::engine::stack_records(edges, 5, records, ier))
                return false;
            if (records.empty()) {
                *ier = kNoFilletCurve;
                // If gueror returns 0, the step goes on with no records: a designation through a
                // face can still be answered, while one through an edge finds no match.
                if (gueror(ier)) return false;
            }
            int picked = 0, second = 0, id = 0;
            // The way of designation chooses the answer: 6 gives back the picked face itself, and
            // 5 gives the fillet curve recorded for the picked edge. Other values leave the
            // designation open.
            if (how == 6) {
                const int len = 4;
                if (gmisel(&latest, &picked, &second, ier) || gmiqid(&len, "FAC1", &id, ier, 4) ||
                    gmosel(&id, &picked, ier))
                    return false;
                return true;
            }
            if (how != 5) return false;
            if (gmisel(&latest, &picked, &second, ier)) return false;
            const int one = 1;
            for (const auto& r : records) {
                int parent = 0;
                if (girmnp(&model, &r[1], &one, &parent, ier)) return false;
                // The pick may be the recorded edge or its parent, so both are compared. With a
                // record of curve 50 and edge 71, whose parent is 70, a pick of 70 or 71 answers
                // with curve 50.
                if (r[1] != picked && parent != picked) continue;
                const int len = 6;
                if (gmiqid(&len, "MONOP1", &id, ier, 6) || gmosel(&id, &r[0], ier)) return false;
                return true;
            }
            return false;
        };
        if (preselected()) return;
        // A miss with no error leaves no trace.
        if (*ier) skinf::engine::trace(*ier, "SKTFVE;");
        // Tried once, also after a failure, which stays the one pending.
        std::int32_t pick2 = 0;
        int own = 0;
        if (read(kSelection, selection::kPick2, pick2, &own) || pick2 == 0) return;
        // The handle is cleared only after the point has been erased, so a failure leaves it
        // recorded.
        if (gieras(&model, &pick2, &own)) return;
        write(kSelection, selection::kPick2, 0, &own);
    });
}

}  // extern "C"

int skinf::dialogue::drop_fillet_curves(int stack, int* ier) {
    const int model = 1;
    int failure = 0;
    // The callback has no way to stop the drain. After a first failed deletion it merely leaves
    // the curves of the remaining records alone, and the failure is reported at the end.
    const int failed = skinf::engine::drain_records(stack, false, [&](const unsigned char* r) {
        const int curve = skinf::engine::record_word(r, 1);
        if (!failure && gidelt(&model, &curve, ier)) failure = 1;
    }, ier);
    return failed || failure;
}

namespace {

// The clean-up list of a designation: negative entries lose their highlight, positive ones go.
void clear_designation_cleanup(int cleanup, bool by_type) {
    const int model = 1, lit = 0;
    int dropped = 0;
    skinf::engine::drain_records(cleanup, true, [&](const unsigned char* r) {
        // The sign is a mark and not part of the handle: entry -120 concerns element 120.
        const int e = skinf::engine::list_entry(r), target = e < 0 ? -e : e;
        int type = 0, form = 0;
        // The finish chooses by type and removes elements of type 1 whatever their sign; the back
        // steps choose by sign. If the type cannot be read, the element only loses its highlight.
        const bool remove = by_type ? !girtps(&model, &target, &type, &form, &dropped) && type == 1 : e > 0;
        if (remove) gidelt(&model, &target, &dropped);
        else giihlt(&model, &target, &lit, &dropped);
    }, &dropped);
}

// The radius points' texts and pick-made points, and the face end points, deleted.
int drop_radius_points(int* ier) {
    const int model = 1;
    std::int32_t points = 0, ends = 0;
    if (read(kStacks, stacks::kRadPts, points, ier) || read(kStacks, stacks::kEndPts, ends, ier)) return 1;
    // Failed deletions end here and are not reported; only a stack handle that cannot be read
    // makes this function fail.
    int dropped = 0;
    skinf::engine::drain_records(points, true, [&](const unsigned char* r) {
        const int text = skinf::engine::record_word(r, 1), point = skinf::engine::record_word(r, 6);
        int type = 0, form = 0, made = 0;
        if (text) gidelt(&model, &text, &dropped);
        // A point goes only if its type can be read and `made` comes back as 1. Other points named
        // by the records stay in the model.
        if (point && !girtps(&model, &point, &type, &form, &made, &dropped) && made == 1)
            gidelt(&model, &point, &dropped);
    }, &dropped);
    skinf::engine::drain_records(ends, true, [&](const unsigned char* r) {
        const int point = skinf::engine::record_word(r, 1);
        gidelt(&model, &point, &dropped);
    }, &dropped);
    return 0;
}

// The definition's radius points and end points deleted; the topology released.
int drop_definition(int* ier) {
    if (drop_radius_points(ier)) return 1;
    namespace topo = host::skin_topology;
    // Both handles are taken before topo::clear() wipes the block. After a computation the
    // topology is already 0, as sktfcv deleted it, and only the table is left to delete.
    const int table = topo::get(topo::word::kTable), topology = topo::get(topo::word::kTopology);
    if (table && detes(&table, ier)) return 1;
    if (topology && istdel(&topology, ier)) return 1;
    // Reached only when both deletions passed, so a failure leaves the block as it was.
    topo::clear();
    return 0;
}

// Takes the display flag off the element to fillet and its faces.
int show_element_again(int element, int* ier) {
    const int model = 1, off = 0, faces_mode = 1;
    // This undoes the flag of 1 that show_result puts on the element and its faces when a result
    // takes their place.
    if (giitns(&model, &element, &off, ier)) return 1;
    int count = 0;
    skinf::engine::OwnedList faces;
    if (skgpre(&model, &element, &faces_mode, &count, faces.handle(), ier)) return 1;
    std::vector<int> list;
    if (skinf::engine::list_items(faces.get(), list, ier)) return 1;
    for (int f : list)
        if (giitns(&model, &f, &off, ier)) return 1;
    return 0;
}

}  // namespace

extern "C" {

// Goes back to before the element was designated: the curves, definition and any computed result
// are dropped, and the element is shown again and forgotten. The stack handles and the element are
// read first because the later steps need them.
int sknfve() {
    return skinf::dialogue::debug_step([](int* ier) {
        // Only traces: the error stays in *ier for debug_step. Call 7 with error 5 gives 70005.
        const auto failed = [&](int call) { skinf::engine::trace(10000 * call + *ier, "SKNFVE;"); };
        const int model = 1, off = 0, flags = 0;
        std::int32_t edges = 0, cleanup = 0, element = 0, code = 0, side1 = 0, kept = 0;
        if (read(kStacks, stacks::kEdges, edges, ier) || read(kStacks, stacks::kCleanup, cleanup, ier) ||
            read(kStacks, stacks::kEdgesKept, kept, ier) || read(kSelection, selection::kElem1, element, ier))
            return failed(1);
        if (skinf::dialogue::drop_fillet_curves(edges, ier)) return failed(2);
        if (element && giihlt(&model, &element, &off, ier)) return failed(3);
        clear_designation_cleanup(cleanup, false);
        if (element && skgfve(&element, &flags, ier)) return failed(4);
        if (drop_definition(ier)) return failed(5);
        if (read(kSettings, settings::kCommandCode, code, ier) || read(kSelection, selection::kSide1, side1, ier))
            return failed(6);
        // At 42 a computation has run, so a second stack of curves may exist even when no result
        // came of it.
        if (code == 42) {
            if (side1 != 0) {
                // The result shown goes, and with the element the curves kept aside for it.
                if (refus() || gidelt(&model, &side1, ier) || show_element_again(element, ier) ||
                    skinf::dialogue::drop_fillet_curves(kept, ier))
                    return failed(7);
            } else if (skinf::dialogue::drop_fillet_curves(kept, ier)) {
                return failed(8);
            }
            // Without the return to 41, the next computation would take itself for a repeated one.
            if (write(kSelection, selection::kSide1, 0, ier) || write(kSettings, settings::kCommandCode, 41, ier))
                return failed(9);
        }
        if (write(kSelection, selection::kPick1, 0, ier) || write(kSelection, selection::kElem1, 0, ier))
            return failed(10);
    });
}

// Unlike the back steps, the finish keeps the result and deletes the element it was computed on.
// Without a result the element stays in the model.
int sktfin() {
    return skinf::dialogue::debug_step([](int* ier) {
        const auto failed = [&](int call) { skinf::engine::trace(10000 * call + *ier, "SKTFIN;"); };
        // This is the one deletion error that stops the finish. Any other is handed to guedis and
        // cleared, and the result is still accepted.
        constexpr int kStillUsed = 27;
        const int model = 1, off = 0, flags = 0;
        std::int32_t edges = 0, cleanup = 0, element = 0, code = 0, side1 = 0, kept = 0;
        if (read(kStacks, stacks::kEdges, edges, ier) || read(kStacks, stacks::kCleanup, cleanup, ier) ||
            read(kStacks, stacks::kEdgesKept, kept, ier) || read(kSelection, selection::kElem1, element, ier) ||
            read(kSelection, selection::kSide1, side1, ier))
            return failed(1);
        if (skinf::dialogue::drop_fillet_curves(edges, ier)) return failed(2);
        // The highlight comes off whatever is on display: the result if there is one, otherwise
        // the element.
        const int shown = side1 ? side1 : element;
        if (shown && giihlt(&model, &shown, &off, ier)) return failed(3);
        clear_designation_cleanup(cleanup, true);
        if (element && skgfve(&element, &flags, ier)) return failed(4);
        if (drop_definition(ier)) return failed(5);
        if (read(kSettings, settings::kCommandCode, code, ier)) return failed(6);
        if (code == 42 && side1 != 0) {
            // The result replaces the element it was computed on.
            if (gicdte(&model, &element, ier)) {
                if (*ier == kStillUsed) return failed(7);
                const int number = *ier, how = 8;
                guedis(&number, &how);
                *ier = 0;
            }
            // Once the slot is empty, a later back step can no longer find the accepted result and
            // delete it.
            if (write(kSelection, selection::kSide1, 0, ier)) return failed(8);
            if (skinf::dialogue::drop_fillet_curves(kept, ier)) return failed(9);
            if (giok(&model, ier)) return failed(10);
        }
        if (write(kSelection, selection::kPick1, 0, ier) || write(kSelection, selection::kElem1, 0, ier))
            return failed(11);
    });
}

// Goes back only as far as before the computation: kElem1 is kept, so the same element can be
// filleted again with other designations.
int sknfca() {
    return skinf::dialogue::debug_step([](int* ier) {
        const int model = 1, flags = 1;
        std::int32_t cleanup = 0, side1 = 0, element = 0;
        // A nonzero answer leaves before anything has been changed.
        if (refus()) return;
        if (read(kStacks, stacks::kCleanup, cleanup, ier)) return;
        clear_designation_cleanup(cleanup, false);
        if (read(kSelection, selection::kSide1, side1, ier) || read(kSelection, selection::kElem1, element, ier))
            return;
        // The slot is emptied before the deletion, so a failure cannot leave it naming a
        // half-deleted result; the local copy still holds the handle.
        if (write(kSelection, selection::kSide1, 0, ier)) return;
        // The computed result, a temporary element, is dropped.
        if (side1 && gidelt(&model, &side1, ier)) return;
        if (write(kSelection, selection::kPick1, 0, ier)) return;
        // What the records name goes with them: the texts and points, the result's fillet curves
        // and the element's kept aside, which are recorded anew below.
        std::int32_t edges = 0, kept = 0, designations = 0;
        if (drop_radius_points(ier) || read(kStacks, stacks::kEdgesKept, kept, ier) ||
            skinf::dialogue::drop_fillet_curves(kept, ier) || read(kStacks, stacks::kDesig, designations, ier) ||
            gusemp(&designations, ier) || read(kStacks, stacks::kEdges, edges, ier) ||
            skinf::dialogue::drop_fillet_curves(edges, ier))
            return;
        if (show_element_again(element, ier)) return;
        if (write(kSettings, settings::kCommandCode, 41, ier)) return;
        // Comes last, after both stacks have been drained and the element shown again, so that the
        // new records are the only ones.
        skgfve(&element, &flags, ier);
    });
}

}  // extern "C"
