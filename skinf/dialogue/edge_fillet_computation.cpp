// The EDGE fillet's computation: every chain of faces the topology marks filleted by the
// topology kernel (or its non-adjacent kernel), the new skin shown in place of the designated
// one as a temporary result, its fillet curves recorded, and the kernel's faults shown.
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/kernel/fillet_topology_kernels.h"
#include "host/kernel/nonadjacent_fillet.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/skin_topology_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/marked_points.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "host/model/skins.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {
using namespace skinf::area;
namespace topo = host::skin_topology;

// kTopologyCodes is a base, not a code: show_faults adds a kernel code from 1 to 40 to it, so 7 is
// reported as 20107. A code outside that range is reported as kPiecesFailed.
constexpr int kPiecesFailed = 20041, kNoResultCurves = 20042, kTopologyCodes = 20100;
// kComputationBadTable stands in *ier when a face table cannot be read or written, and also when
// the scan finds a set without its own face or a chain that marks nothing. kNoDiagnostics is the
// one gbpse1 code that show_faults lets pass as success.
constexpr int kComputationBadTable = 4, kFaceEntryInts = 10, kNoDiagnostics = 3759;
constexpr int kFaultyPointKind = 12, kMostFaultyPoints = 35, kFilletMode = 3, kPieceCheck = 11;

// What one computation found and made.
struct FilletComputation {
    // The topology changes during the computation when switch_to_nonadjacent rebuilds it, so each
    // call takes the handle from here and not from an earlier copy.
    std::int32_t element = 0, topology = 0;
    int extremity = 1, law = 0;
    // nonadjacent_allowed is settled once, before the first chain. nonadjacent turns true at the
    // switch and stays so for the rest of the computation.
    bool nonadjacent_allowed = false, nonadjacent = false, curves = false;
    // For colour and layer, -1 means that no standard is set and the attribute is left as the
    // kernel gave it.
    std::int32_t col = -1, lay = -1, sho = -1;
    // result is the skin of the latest chain. The two error fields outlive the chains: sktfcv
    // clears *ier after a failed computation, and show_faults later chooses its diagnosis from
    // these fields.
    int chains = 0, result = 0, topology_error = 0, nonadjacent_error = 0;
    bool deleted_earlier = false;
    // entry_curves lists the curves of the designated element before any chain is filleted.
    // created_faces gathers faces in piece_standards and base surfaces in new_surface_standards,
    // which also uses it to recognise surfaces that are not new.
    skinf::engine::OwnedList entry_curves, created_faces;
};

// The face tables from the position of the face counts, as 32-bit integers.
bool copy_face_tables(std::vector<std::int32_t>& out) {
    out.clear();
    // Each record counts ten integers, so three records are copied as table positions 1 to 30 from
    // the position of the face counts.
    const int p = topo::get(topo::word::kFaceCount), n = topo::get(topo::word::kFaceRecords) * kFaceEntryInts;
    for (int i = 1; i <= n; ++i) {
        std::int32_t v = 0;
        if (!topo::table_int(p, i, v)) return false;
        // Nothing is kept apart from the values: the place in the vector is what tells
        // restore_face_tables where each one goes.
        out.push_back(v);
    }
    return true;
}
bool restore_face_tables(const std::vector<std::int32_t>& saved) {
    // The position is read again from the shared block. A switch to the non-adjacent mode does not
    // move it, since that function puts back every word of the block except the topology.
    const int p = topo::get(topo::word::kFaceCount);
    // Vector index i belongs to table position i + 1, because table positions count from 1.
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (!topo::set_table_int(p, int(i) + 1, saved[i])) return false;
    return true;
}

// The two stacks of fillet-curve records exchanged.
int swap_fillet_records(int* ier) {
    // Both handles are read before either is written, so a failed read leaves the stacks as they
    // were. Two exchanges cancel out: compute_chains uses one to bring the element's records back,
    // and record_result_curves one to set them aside.
    std::int32_t edges = 0, kept = 0;
    return read(kStacks, stacks::kEdges, edges, ier) || read(kStacks, stacks::kEdgesKept, kept, ier) ||
           write(kStacks, stacks::kEdges, kept, ier) || write(kStacks, stacks::kEdgesKept, edges, ier);
}

// The next face still to treat from skin `skin` on: its skin and global index, 0 when none.
bool next_pending_face(int& skin, int& face, std::int32_t& number) {
    // Global face numbers run on from skin to skin, so the first face of a skin is 1 plus the
    // counts of the skins before it. With counts 4 and 6, skin 2 owns faces 5 to 10.
    const int skins = topo::get(topo::word::kSkins);
    int first = 1;
    for (int s = 1; s <= skins; ++s) {
        std::int32_t count = 0;
        if (!topo::table_int(topo::get(topo::word::kFaceCount), s, count) || count < 0) return false;
        // The skin's last face must have a global number too.
        if (first + std::int64_t(count) > std::numeric_limits<std::int32_t>::max()) return false;
        // Skins before the requested one are still counted, which keeps `first` right, but their
        // faces are not looked at.
        if (s >= skin) {
            for (int f = first; f < first + count; ++f) {
                std::int32_t id = 0;
                if (!topo::table_int(topo::get(topo::word::kFaceId), f, id)) return false;
                // A positive id is a face still to treat; mark_consumed_faces makes it negative
                // once the kernel has used the face.
                if (id > 0) {
                    skin = s;
                    face = f;
                    number = id;
                    return true;
                }
            }
        }
        first += count;
    }
    // True with both at 0 means that nothing is pending. False is kept for tables that cannot be
    // read or whose counts make no sense.
    skin = face = 0;
    return true;
}

// Faces the kernel reports consumed are marked done; gives how many, -1 on a failure.
int mark_consumed_faces(int* ier) {
    const int n = topo::get(topo::word::kFaces), ids = topo::get(topo::word::kFaceId);
    int marked = 0;
    for (int f = 1; f <= n; ++f) {
        std::int32_t id = 0, element = 0;
        if (!topo::table_int(ids, f, id)) return *ier = kComputationBadTable, -1;
        // Faces marked by an earlier chain are passed over, so the count returned covers this
        // chain alone, which is what fillet_chain tests for progress.
        if (id <= 0) continue;
        int first = 0, second = 0;
        if (istlar(&id, &element, &first, &second, ier)) return -1;
        // A face stays pending only while istlar gives both a first value other than -1 and a
        // second other than 0. Either sign alone is enough to mark it.
        if (first != -1 && second != 0) continue;
        // Only the sign changes: face 12 becomes -12, so its number can still be read from the
        // table.
        if (!topo::set_table_int(ids, f, -id)) return *ier = kComputationBadTable, -1;
        ++marked;
    }
    return marked;
}

// The standards of the pieces the kernel made; faces go on the created-faces list.
int piece_standards(FilletComputation& c, int pieces, int* ier) {
    // An unset show standard gives 0 and any other value gives 1, so unlike layer and colour the
    // show state is set in every case.
    const int model = 1, one = 1, show = c.sho == -1 ? 0 : 1;
    std::vector<int> list;
    if (skinf::engine::list_items(pieces, list, ier)) return 1;
    for (int piece : list) {
        int type = 0, form = 0, at = 0;
        if (girtps(&model, &piece, &type, &form, ier)) return 1;
        // The type decides the treatment: 5 takes the standards, 6 is only remembered, and 2, 3
        // and 20 to 23 receive a display flag. Pieces of other types are left as they are.
        if (type == 5) {
            if (c.lay != -1 && giclay(&model, &piece, &c.lay, ier)) return 1;
            if (c.col != -1 && giccol(&model, &piece, &c.col, ier)) return 1;
            if (gicsho(&model, &piece, &show, ier)) return 1;
        } else if (type == 6) {
            if (host::push_handle(*c.created_faces.handle(), piece, ier, &at)) return 1;
        } else if (type == 2 || type == 3 || (type >= 20 && type <= 23)) {
            if (giitnp(&model, &piece, &one, ier)) return 1;
        }
    }
    return 0;
}

// After a topology failure: the topology rebuilt in the non-adjacent mode, its face tables kept.
int switch_to_nonadjacent(FilletComputation& c, int* ier) {
    auto& block = topo::skmtop();
    // This is a copy by value, while `block` refers to the live words that istcha is about to
    // overwrite.
    const auto kept = block;
    if (istdel(&c.topology, ier)) return 1;
    if (istcha(&c.element, block.data(), ier)) return 1;
    const std::int32_t fresh = block[topo::word::kTopology - 1];
    // Only the new topology handle is taken from the rebuilt block. With the earlier words back,
    // the scan goes on over the same face tables, including the marks of the chains already done.
    block = kept;
    // The handle goes to both places because the kernel calls use the one in c, while sktfcv
    // deletes the one in the block at the end.
    block[topo::word::kTopology - 1] = c.topology = fresh;
    if (istch22(&c.topology, ier)) return 1;
    c.nonadjacent = true;
    return 0;
}

// Fillets one chain; gives the failing call's number, 0 when done, -1 for a retry of the scan.
int fillet_chain(FilletComputation& c, const std::int32_t* set, int first, int last, int* ier) {
    const int model = 1;
    std::int32_t chain = 0;
    // Only the entry at `first` is read: the kernels receive that starting face and a length.
    // Positions 3 to 5 give a length of 3.
    if (!topo::table_int(set[0], first, chain)) return *ier = kComputationBadTable, 6;
    const int length = last - first + 1, mode = kFilletMode;
    int result = 0;
    if (c.nonadjacent) {
        int scratch = 0, dropped = 0;
        const int one = 1, zero = 0;
        const int failed = sktnfi(&one, &c.element, &c.topology, &scratch, &zero, &scratch, &zero, &scratch, &zero,
                                  &scratch, &zero, &chain, &length, &c.extremity, &mode, &c.law, &one, &result, ier);
        // This call comes before the outcome is tested, so it runs after success and failure
        // alike. Its own code goes to `dropped` and cannot hide the kernel's.
        isgdou(&c.law, &dropped);
        if (failed || *ier) {
            // Kept in c as well, since *ier is cleared before the display steps and show_faults
            // needs to know that this kernel failed.
            c.nonadjacent_error = *ier;
            const int number = *ier, how = 8;
            guedis(&number, &how);
            return 7;
        }
    } else {
        int dropped = 0;
        const int failed = istfil(&c.topology, &chain, &length, &c.extremity, &mode, &c.law, &c.topology_error, ier);
        isgdou(&c.law, &dropped);
        if (failed) return 8;
        // The topology error is an output apart from the call's own failure. It ends the
        // computation when the non-adjacent mode is not allowed; otherwise the topology is rebuilt
        // and the same faces are looked for again.
        if (c.topology_error) {
            if (!c.nonadjacent_allowed) return *ier = c.topology_error, 9;
            // Cleared because the switch takes care of it; left in place, it would make
            // show_faults report a fault after a successful retry.
            c.topology_error = 0;
            if (switch_to_nonadjacent(c, ier)) return 10;
            // No chain is counted and no face marked on this way out, so the caller finds the same
            // pending face again and fillets it in the other mode.
            return -1;
        }
        skinf::engine::OwnedList pieces;
        const int flag = c.curves ? 1 : 0, check = kPieceCheck;
        int answer = 0;
        if (istcre(&flag, &c.topology, pieces.handle(), ier)) return 11;
        if (istver(&check, pieces.handle(), &answer, ier)) return 12;
        if (answer != 0) {
            *ier = kPiecesFailed;
            // When gueror returns 0, the chain goes on with its pieces in spite of the failed
            // check.
            if (gueror(ier)) return 13;
        }
        if (istqjv(&c.topology, &result, ier)) return 14;
        if (piece_standards(c, pieces.get(), ier)) return 15;
        // Freed by hand so that a failure stops the computation under a step number of its own.
        if (pieces.free()) return *ier = kComputationBadTable, 16;
        if (istmaj(&c.topology, ier)) return 17;
    }
    // The skin of the previous chain was only a step towards this one.
    if (++c.chains > 1 && c.result != 0 && c.result != result && gicdte(&model, &c.result, ier)) return 18;
    c.result = result;
    const int marked = mark_consumed_faces(ier);
    if (marked < 0) return 19;
    // A chain that leaves every face pending would be found again for ever.
    if (marked == 0) return *ier = kComputationBadTable, 20;
    return 0;
}

// Steps 1 to 9: the chains filleted; the failing call's number or 0.
int compute_chains(FilletComputation& c, std::vector<std::int32_t>& saved, int* ier) {
    const int model = 1, two = 2;
    std::int32_t ext = 0, nonadj = 0, cre = 0, code = 0, side1 = 0;
    if (read(kSelection, selection::kElem1, c.element, ier) || read(kSettings, settings::kExtremityMode, ext, ier) ||
        read(kSettings, settings::kNonAdjacentMode, nonadj, ier) || read(kStacks, stacks::kCreCurve, cre, ier) ||
        read(kStacks, stacks::kColStand, c.col, ier) || read(kStacks, stacks::kLayStand, c.lay, ier) ||
        read(kStacks, stacks::kShoStand, c.sho, ier))
        return 1;
    // An unset mode counts as 0, so -1 and 0 both give 1, and a mode of 2 gives 21.
    c.extremity = 10 * (ext == -1 ? 0 : ext) + 1;
    // The fallback needs both a topology of a single skin and the setting at 2. With several skins
    // a topology error ends the computation.
    c.nonadjacent_allowed = topo::get(topo::word::kSkins) == 1 && nonadj == 2;
    c.curves = cre != -1;
    c.topology = topo::get(topo::word::kTopology);
    const int four = 4;
    // The curves must be listed before the first chain, because show_result compares them with
    // those of the result to find the new ones.
    if (skgcas(&model, &c.element, &two, c.entry_curves.handle(), ier) ||
        gusini(&four, c.created_faces.handle(), ier))
        return 1;
    if (read(kSettings, settings::kCommandCode, code, ier) || read(kSelection, selection::kSide1, side1, ier)) return 2;
    // This function writes 42 on its first run and the back steps return it to 41. Finding 42 here
    // means that the computation is being repeated and kSide1 may hold an earlier result.
    if (code == 42) {
        if (side1 != 0) {
            // The deleted result's fillet curves go with it; the element's are current again.
            std::int32_t edges = 0;
            if (gicdte(&model, &side1, ier) || read(kStacks, stacks::kEdges, edges, ier) ||
                skinf::dialogue::drop_fillet_curves(edges, ier) || swap_fillet_records(ier))
                return 2;
            c.deleted_earlier = true;
        }
        // kSide1 is emptied before any chain is tried, so a run that makes no result leaves 0
        // there, which the finish and the back steps take as no result.
        if (write(kSelection, selection::kSide1, 0, ier) || write(kSelection, selection::kSide2, side1, ier)) return 2;
    } else if (write(kSettings, settings::kCommandCode, 42, ier)) {
        return 2;
    }
    // Copied before any face is marked, so what sktfcv writes back is the state before this
    // computation and a repeated one starts from it.
    if (!copy_face_tables(saved)) return *ier = kComputationBadTable, 3;
    int refs[3] = {};
    if (istqna(&c.topology, &refs[0], &refs[1], &refs[2], ier)) return 4;
    const std::int32_t face_ids = topo::get(topo::word::kFaceId);
    // The scan ends because each restart at skin 1 follows progress: either a chain marked at
    // least one face, or the single switch to the non-adjacent mode took place. A skin without a
    // fillet only moves the scan forward.
    for (int skin = 1;;) {
        int face = 0;
        std::int32_t number = 0;
        if (!next_pending_face(skin, face, number)) return *ier = kComputationBadTable, 4;
        if (face == 0) break;
        int set = 0, second = 0, element = 0;
        const int mode = host::kernel::kSetTopology;
        std::int32_t values[10] = {};
        skinf::engine::OwnedList set_list;
        if (istlar(&number, &element, &set, &second, ier) || istfas(&mode, &set, values, set_list.handle(), ier))
            return 5;
        int at = 0;
        // `at` is the position of the pending face within its set, counted from 1. The loop stops
        // at the first match, and 0 afterwards means the set does not hold the face.
        for (int i = 1; i <= values[1] && at == 0; ++i) {
            std::int32_t n = 0;
            if (!topo::table_int(values[0], i, n)) return *ier = kComputationBadTable, 5;
            // The set may list the face under either sign, so both are compared.
            if (n == number || n == -number) at = i;
        }
        if (at == 0) return *ier = kComputationBadTable, 5;
        const int back = -1, ahead = 1;
        int first = 0, last = 0, fillet = 0;
        // The two calls start from the same position and differ in direction: -1 gives the
        // beginning of the chain and 1 its end.
        if (sktfc1(values, &refs[0], &values[0], &face_ids, &at, &back, &first, ier) ||
            sktfc1(values, &refs[0], &values[0], &face_ids, &at, &ahead, &last, ier))
            return 5;
        if (sktfc2(values, &values[0], &values[4], &values[5], &values[6], &first, &last, ier)) return 5;
        if (sktfc3(values, &values[0], &values[4], &values[5], &values[6], &first, &last, &fillet, &c.law, ier))
            return 5;
        if (!fillet) {
            // The rest of this skin waits for another computation.
            ++skin;
            continue;
        }
        const int step = fillet_chain(c, values, first, last, ier);
        // Both 0 and -1 fall through to a new scan: after a chain the next pending face is wanted,
        // after the switch the same one.
        if (step > 0) return step;
        skin = 1;
    }
    // In the adjacent mode the result is asked of the topology once more after the last chain. In
    // the other mode it came from sktnfi and is left alone.
    if (c.chains > 0 && !c.nonadjacent && istqjv(&c.topology, &c.result, ier)) return 9;
    return 0;
}

// The faces of a skin as a new list, the count dropped.
int skin_faces(int skin, skinf::engine::OwnedList& faces, int* ier) {
    const int model = 1, mode = 1;
    int count = 0;
    // The previous list is released first, so one owner can serve several skins in turn, as in
    // new_surface_standards.
    faces.free();
    return skgpre(&model, &skin, &mode, &count, faces.handle(), ier);
}

// The base surfaces of the result's new faces take the standards that are set, hidden.
int new_surface_standards(FilletComputation& c, int* ier) {
    const int model = 1, hidden = 0;
    skinf::engine::OwnedList faces;
    std::vector<int> list;
    // The first pass puts the base surfaces of the designated element in created_faces. The second
    // can then tell the result's new surfaces from those already there.
    if (skin_faces(c.element, faces, ier) || skinf::engine::list_items(faces.get(), list, ier)) return 1;
    for (int f : list) {
        int base = 0, type = 0, at = 0;
        if (girbas(&model, &f, &base, &type, ier)) return 1;
        if (type == 5 && host::push_handle(*c.created_faces.handle(), base, ier, &at)) return 1;
    }
    if (skin_faces(c.result, faces, ier) || skinf::engine::list_items(faces.get(), list, ier)) return 1;
    for (int f : list) {
        int base = 0, type = 0, found = 0;
        if (girbas(&model, &f, &base, &type, ier)) return 1;
        // Three cases share this branch: a base of another type, a failed search and a surface
        // already known. *ier separates the failure, which stops, from the other two, which are
        // skipped.
        if (type != 5 || skgvpf(c.created_faces.handle(), &base, &found, ier) || found) {
            if (*ier) return 1;
            continue;
        }
        if (c.lay != -1 && giclay(&model, &base, &c.lay, ier)) return 1;
        if (c.col != -1 && giccol(&model, &base, &c.col, ier)) return 1;
        if (gicsho(&model, &base, &hidden, ier)) return 1;
    }
    return 0;
}

// Display flag `flag` on an element and the faces of a list.
int flag_with_faces(int element, int faces, int flag, int* ier) {
    const int model = 1;
    if (giitns(&model, &element, &flag, ier)) return 1;
    std::vector<int> list;
    if (skinf::engine::list_items(faces, list, ier)) return 1;
    for (int f : list)
        if (giitns(&model, &f, &flag, ier)) return 1;
    return 0;
}

// Steps 10 and 11: the result shown in place of the designated element.
int show_result(FilletComputation& c, int* ier) {
    const int model = 1, two = 2;
    // Without a new chain there is nothing to show. If an earlier result was deleted, though, the
    // designated element still carries the flag that result gave it, and must be set to 0 to be
    // seen again.
    if (c.chains == 0) {
        if (!c.deleted_earlier) return 0;
        skinf::engine::OwnedList faces;
        return skin_faces(c.element, faces, ier) || flag_with_faces(c.element, faces.get(), 0, ier);
    }
    int kept = 0;
    // A failure here is only traced: its code goes to `kept`, not *ier, and the result is shown
    // all the same.
    if (skskgr(&c.result, &kept)) {
        skinf::engine::trace(kept, "REPORT VISU KO -> POURSUIVRE;");
        guerjo();
    }
    // From here on the finish and the back steps can find the result, even if a later display step
    // fails.
    if (write(kSelection, selection::kSide1, c.result, ier)) return 1;
    skinf::engine::OwnedList element_faces, curves, result_faces;
    if (skin_faces(c.element, element_faces, ier) || skgcas(&model, &c.result, &two, curves.handle(), ier)) return 1;
    if (c.nonadjacent && c.curves) {
        // Only the curves the non-adjacent fillet made are new.
        const int erase = 1;
        if (skgamb(curves.handle(), c.entry_curves.handle(), ier) || gisras(&model, curves.handle(), &erase, ier) ||
            curves.free() || skgcas(&model, &c.result, &two, curves.handle(), ier))
            return 1;
    }
    if (skgscv(curves.handle(), ier)) return 1;
    // The flag below falls on what skgamb leaves in element_faces, not on the list as first read.
    if (skin_faces(c.result, result_faces, ier) || skgamb(element_faces.handle(), result_faces.handle(), ier))
        return 1;
    if (flag_with_faces(c.element, element_faces.get(), 1, ier)) return 1;
    // Surfaces made in the adjacent mode took their standards in piece_standards, which the
    // non-adjacent branch of fillet_chain does not go through.
    if (c.nonadjacent && c.curves && (c.sho == -1 || c.lay != -1 || c.col != -1))
        return new_surface_standards(c, ier);
    return 0;
}

// Step 13: the fillet curves and their edges set aside, the faces' curves shown.
int flag_fillet_curves(int* ier) {
    const int model = 1, one = 1, off = 0;
    // These are still the designated element's records, because record_result_curves exchanges the
    // stacks only after this step.
    std::int32_t edges = 0;
    std::vector<std::vector<int>> records;
    if (read(kStacks, stacks::kEdges, edges, ier) || skinf::engine::stack_records(edges, 5, records, ier)) return 1;
    for (const auto& r : records) {
        int base = 0;
        if (giitns(&model, &r[0], &one, ier) || girmnp(&model, &r[1], &one, &base, ier)) return 1;
        // A base of 0 means that girmnp found no parent for the edge, so there is nothing more to
        // flag.
        if (base && giitnp(&model, &base, &one, ier)) return 1;
    }
    const int n = topo::get(topo::word::kFaces);
    for (int f = 1; f <= n; ++f) {
        std::int32_t element = 0;
        int mark = 0;
        if (!topo::table_int(topo::get(topo::word::kFaceElem), f, element)) return *ier = kComputationBadTable, 1;
        if (skqci2(&element, &mark, ier)) return 1;
        if (mark && giitns(&model, &mark, &off, ier)) return 1;
    }
    return 0;
}

// Step 14: the records of the result replace those of the designated element, kept aside.
int record_result_curves(FilletComputation& c, int* ier) {
    std::int32_t edges = 0;
    // The exchange comes before skgfve so that the element's records are out of the current stack
    // when the result's are made. The handle is read only afterwards, as the exchange changes it.
    if (swap_fillet_records(ier)) return 1;
    const int mode = 1;
    if (skgfve(&c.result, &mode, ier)) return 1;
    int n = 0;
    if (read(kStacks, stacks::kEdges, edges, ier) || skinf::engine::count(edges, n, ier)) return 1;
    if (n == 0) {
        *ier = kNoResultCurves;
        if (gueror(ier)) return 1;
    }
    return 0;
}

// Step 15: the elements the kernel found at fault shown and listed for clean-up.
int show_faults(FilletComputation& c, int* ier) {
    const int model = 1, on = 1;
    std::int32_t cleanup = 0;
    if (read(kStacks, stacks::kCleanup, cleanup, ier)) return 1;
    if (c.nonadjacent_error) {
        if (gusemp(&cleanup, ier)) return 1;
        int work = 0, lists[3] = {}, code = 0, failed = 0;
        {
            // Its own failure leaves the computation's the one pending.
            host::KeptError kept;
            host::SilentErrors quiet;
            failed = gbpse1(&model, &work, &lists[0], &lists[1], &lists[2], &code);
        }
        // The handles pass to owners before the failure is tested, so the early returns release
        // the lists too.
        skinf::engine::OwnedList owned[3];
        for (int k = 0; k < 3; ++k) *owned[k].handle() = lists[k];
        if (failed) return code == kNoDiagnostics ? 0 : (*ier = code, 1);
        // Each entry holds a list index, then the values for gicthk and giccol: list 2 takes 3 and
        // 3, list 1 takes 5 and 2. List 1 comes last, so an element in both ends with 5 and 2.
        // List 0 is only released.
        const std::pair<int, std::pair<int, int>> looks[] = {{2, {3, 3}}, {1, {5, 2}}};
        for (const auto& [k, look] : looks) {
            std::vector<int> list;
            if (skinf::engine::list_items(owned[k].get(), list, ier)) return 1;
            for (int e : list) {
                int at = 0;
                if (gicthk(&model, &e, &look.first, ier) || giccol(&model, &e, &look.second, ier) ||
                    host::push_handle(cleanup, e, ier, &at))
                    return 1;
            }
        }
        return 0;
    }
    // Still set only when the adjacent kernel failed and the switch was not allowed.
    if (!c.topology_error) return 0;
    if (gusemp(&cleanup, ier)) return 1;
    int code = 0;
    const int capacity = kMostFaultyPoints;
    skinf::engine::OwnedList points;
    if (isterr(&code, points.handle(), ier, &capacity)) return 1;
    int n = 0;
    if (skinf::engine::count(points.get(), n, ier)) return 1;
    for (int i = 1; i <= n; ++i) {
        double xyz[3] = {};
        int p = 0, at = 0;
        const int kind = kFaultyPointKind;
        // The points are made in the model and listed under positive handles, which
        // clear_designation_cleanup deletes in the back steps.
        if (gusrea(points.handle(), &i, xyz, ier) || gcwtpt(&model, &kind, xyz, &p, ier) ||
            giihlt(&model, &p, &on, ier) || host::push_handle(cleanup, p, ier, &at))
            return 1;
    }
    *ier = code >= 1 && code <= 40 ? kTopologyCodes + code : kPiecesFailed;
    return gueror(ier);
}

}  // namespace

extern "C" {

// A failed computation does not end the step: its code is traced and cleared, and the display
// steps still run, so chains filleted before the failure are shown. Each display step needs the
// one before it to have passed, and the topology is deleted whatever happened.
int sktfcv() {
    return skinf::dialogue::debug_step([](int* ier) {
        FilletComputation c;
        std::vector<std::int32_t> saved;
        const int computed = compute_chains(c, saved, ier);
        if (computed) {
            // The trace packs the step and the error in one number: step 8 with error 27 gives
            // 80027.
            skinf::engine::trace(10000 * computed + *ier, "SKTFCV: CALCUL;");
            *ier = 0;
        }
        int shown = 0;
        // The tables are restored only if a copy was made, since a computation may stop before
        // that. The records are replaced only after a computation without failure that filleted at
        // least one chain; otherwise the element's stay current.
        if (read(kSelection, selection::kElem1, c.element, ier) || show_result(c, ier)) shown = 10;
        else if (!saved.empty() && !restore_face_tables(saved)) shown = 12, *ier = kComputationBadTable;
        else if (flag_fillet_curves(ier)) shown = 13;
        else if (c.chains > 0 && !computed && record_result_curves(c, ier)) shown = 14;
        else if (show_faults(c, ier)) shown = 15;
        if (shown) skinf::engine::trace(10000 * shown + *ier, "SKTFCV: VISU-DIAG;");
        // The topology goes on every way out.
        int dropped = 0;
        // The handle comes from the block, because c may not have been filled when the computation
        // stopped early.
        const int topology = topo::get(topo::word::kTopology);
        if (topology) istdel(&topology, &dropped);
        // The zero keeps drop_definition, which deletes any topology still named here, from
        // deleting this one a second time.
        topo::set(topo::word::kTopology, 0);
        if (!shown) ytfcmm(&c.result, ier);
    });
}

}  // extern "C"
