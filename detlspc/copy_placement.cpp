// COPY: the geometry of a detail copied into the current workspace as plain elements at picked or
// keyed origins and a scale; the last copy stays pending for MODIFY.
#include <array>
#include <string>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "detlspc/placement_steps.h"
#include "host/capture/recorder.h"
#include "host/dmhost/model_saving.h"
#include "host/lists/lists.h"
#include "host/mmsession/session_roll.h"
#include "host/model/space_copies.h"

using namespace detlspc;

namespace {

// Declared ahead because copy_area stores the addresses of both in the shared steps, which call
// back through them.
Next place_copy(PlacementArea& a);
void copy_chosen(PlacementArea& a);

// What COPY keeps beside the steps it shares with DITTO.
struct CopyArea {
    PlacementArea steps;
    int answer = 0;            // pipvdt's answer for the chosen detail
    double copy_scale = 1.0;   // the scale of the pending copy
    // Place and handle of the second table that d3tcr1 makes. Unlike the first table's, they stay
    // here and not in `travai`.
    int second_offset = 0, second_handle = 0;
    int work_list = 0;
    int check1 = 0, check2 = 0;
};

// One area for the whole run of the program, built at the first call. The shared steps pass their
// callbacks only a PlacementArea, so place_copy and copy_chosen come here for the rest. It
// outlives d3tcop, which must therefore reset what a new command may not inherit.
CopyArea& copy_area() {
    static CopyArea c = [] {
        CopyArea a;
        a.steps.command = host::Name8("D_COPY  ");
        a.steps.intersection_key = "COPY.SELLNPLN";
        a.steps.empty_message = 30079;
        a.steps.pending_flag = tw::kPendingCopy;
        a.steps.place = &place_copy;
        a.steps.chosen = &copy_chosen;
        return a;
    }();
    return c;
}

// Host tables are addressed from a base in host storage, which `travai` is not here.
const int* copy_table_base() { return static_cast<const int*>(host::table_anchor()); }
// Offsets count from 1: an offset of 1 is the base itself. The result is meaningful only while
// kCopyTable holds a handle, since freeing the table leaves the offset word as it was.
const int* copy_table_first() { return copy_table_base() + word(tw::kCopyOffset) - 1; }

// Each handle is zeroed once released, so this may be called at any time, including after a copy
// that failed halfway.
void free_copy_tables(CopyArea& c) {
    int ier = 0;
    int handle = word(tw::kCopyTable);
    if (handle) detes(&handle, &ier);
    set_word(tw::kCopyTable, 0);
    if (c.second_handle) detes(&c.second_handle, &ier);
    c.second_handle = 0;
    if (c.work_list) gusend(&c.work_list, &ier);
    c.work_list = 0;
}

// The end of the pending copy's state, with the copy undone or kept.
void clear_copy(CopyArea& c) {
    c.steps.placed = false;
    set_flag(tw::kPendingCopy, false);
    set_word(tw::kCopyWord, 0);
    free_copy_tables(c);
}

// The failure path of a copy: undone, the error shown.
void copy_failed(CopyArea& c, int error) {
    // The error number arrives by value, so none of the calls made here can change what is shown.
    resvis();
    refus();
    host_message(error);
    msgid();
    free_copy_tables(c);
    c.steps.placed = false;
    set_flag(tw::kPendingCopy, false);
}

// Runs when a detail has been chosen, before any origin is given. The answer kept here decides
// later whether a scale may be keyed; on failure it becomes 0, which refuses one.
void copy_chosen(PlacementArea& a) {
    CopyArea& c = copy_area();
    visuin();
    detrvp();
    a.placed = false;
    set_flag(tw::kPendingCopy, false);
    int ier = 90;
    if (pipvdt(&a.detail, &c.answer, &ier)) {
        c.answer = 0;
        copy_failed(c, 201);
    }
}

// A copy of the detail at the origin and scale.
Next place_copy(PlacementArea& a) {
    CopyArea& c = copy_area();
    if (a.first_line) mbures(&a.first_line);
    a.first_line = 0;
    a.mode = placement_mode(a);
    // The previous copy's tables go first: their handles are about to be overwritten and could not
    // be released afterwards.
    free_copy_tables(c);
    int ier = 0, count = 0, offset = 0, handle = 0, copy_word = 0;
    if (d3tcr1(&a.detail, &a.mode, copy_table_base(), &offset, &handle, &count, &copy_word, copy_table_base(),
               &c.second_offset, &c.second_handle, &c.work_list, &ier)) {
        copy_failed(c, ier);
        return Next::kPlace;
    }
    // Stored before the next calls because copy_table_first reads the offset from `travai`, and
    // because free_copy_tables finds the handle only there.
    set_word(tw::kCopyTable, handle);
    set_word(tw::kCopyOffset, offset);
    set_word(tw::kCopyWord, copy_word);
    const int* second = copy_table_base() + c.second_offset - 1;
    // The second call takes the two values that the first one fills, so it runs only if the first
    // succeeds.
    if (uwldex0(copy_table_first(), second, &count, &count, &c.check1, &c.check2, &ier) ||
        uwldex1(&c.check1, &c.check2, &ier)) {
        copy_failed(c, 201);
        return Next::kPlace;
    }
    gusend(&c.work_list, &ier);
    // Zeroed because the failure paths below call free_copy_tables, which would otherwise release
    // the list a second time.
    c.work_list = 0;
    set_word(tw::kCopiedDetail, a.detail);
    std::array<double, 12> t{};
    if (d3timp(&a.detail, a.origin.data(), &a.scale, t.data(), &ier)) {
        copy_failed(c, ier);
        return Next::kPlace;
    }
    // The twelve reals are kept 8 bytes apart, the last one 88 bytes after the first.
    for (std::size_t k = 0; k < t.size(); ++k)
        host::detail_space::set_travai_real(tw::kCopyTransformation + 8 * k, t[k]);
    rolout(&ier);
    visrol();
    static const int one = 1;
    if (pufpro(t.data(), &one, copy_table_first(), &copy_word, &ier) ||
        d3trco(copy_table_first(), &copy_word, t.data(), &ier)) {
        // Saved before rollin, which writes its own result into `ier`; the message must show the
        // error of the copy.
        const int error = ier;
        visuin();
        detrvp();
        rollin(&ier);
        copy_failed(c, error);
        return Next::kPlace;
    }
    const int shown = 1;
    d3tvco(&shown, &one, copy_table_first(), &copy_word);
    visnet();
    if (d3ttrc(a.transformation.data(), &ier)) {
        copy_failed(c, 201);
        return Next::kPlace;
    }
    // Only a copy that passed every step becomes pending. Its scale is noted so that a keyed value
    // can be compared with it.
    a.placed = true;
    c.copy_scale = a.scale;
    msgid();
    set_flag(tw::kPendingCopy, true);
    return Next::kPlace;
}

// A keyed single value: the scale of the next copy; a pending copy is made again at it.
Next keyed_copy_scale(CopyArea& c, double value) {
    PlacementArea& a = c.steps;
    // Written as a negated range so that a value that is not a number is refused as well.
    if (!(value >= a.smallest && value <= a.largest)) {
        numbered_message(0, 30077);
        return Next::kPlace;
    }
    // A scale can be keyed only for details answered 2; copy_step holds the scale of the others at
    // 1.0.
    if (c.answer != 2) {
        numbered_message(0, 30078);
        return Next::kPlace;
    }
    a.scale = value;
    // With nothing pending the value simply waits for the next origin. With a copy pending at 1.0,
    // keying 1.0 changes nothing, while keying 2.0 undoes the copy and makes it again at the same
    // origin, twice as large.
    if (!flag(tw::kPendingCopy) || a.scale == c.copy_scale) return Next::kPlace;
    refus();
    resvis();
    set_flag(tw::kPendingCopy, false);
    return place_copy(a);
}

// Step 2: origins and scales of copies.
Next copy_step(CopyArea& c) {
    PlacementArea& a = c.steps;
    // NO is accepted only while there is a copy to undo.
    if (flag(tw::kPendingCopy))
        accepted_classes({cls::kPick, cls::kOtherPick, cls::kKeyed, cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
    else
        accepted_classes({cls::kPick, cls::kOtherPick, cls::kKeyed, cls::kYes, cls::kMenu, cls::kExit});
    if (c.answer != 2) a.scale = 1.0;
    static const int zero = 0, one = 1, none = 0, sixteen = 16;
    msgnet();
    msgkey(&zero);
    const int zero_class = 0, scale_message = 30075, name_message = 30076;
    nlserf(kMember.data(), &zero_class, &scale_message, &none, nullptr, &one, &a.scale, &none, &sixteen, "",
           kMember.size(), 0);
    nlserf(kMember.data(), &one, &name_message, &none, nullptr, &none, nullptr, &one, &sixteen,
           a.detail_name.data(), kMember.size(), a.detail_name.size());
    prompt3("COPY.SCLSELYS", "KEY SCALE // SEL PT/LN // YES:END;");
    oper();
    if (selcla()) return Next::kPlace;
    switch (interaction(ci::kClass)) {
        case cls::kPick:
        case cls::kOtherPick: return placement_pick(a);
        case cls::kKeyed: {
            const int type = interaction(ci::kKeyedType), count = interaction(ci::kKeyedCount);
            // Types 1 and 3 go to the shared placement whatever their count. Of type 2, a single
            // value is a scale, two to four values go to the placement, and other counts are
            // ignored.
            if (type == 1 || type == 3) return placement_pick(a);
            if (type != 2 || count > 4 || count < 1) return Next::kPlace;
            if (count >= 2) return placement_pick(a);
            return keyed_copy_scale(c, host::detail_space::comint_real(ci::kKeyedValues));
        }
        // YES ends the pending state altogether: the tables are released, the placement is made
        // final and a new detail is asked for.
        case cls::kYes:
            set_word(tw::kCopyWord, 0);
            free_copy_tables(c);
            make_placement_final(a);
            clear_copy(c);
            return Next::kChoose;
        case cls::kMenu: {
            const Next n = placement_menu_pick(a);
            return n == Next::kStay ? Next::kPlace : n;
        }
        // NO and the exit class undo the copy and stay on the same detail, ready for another
        // origin.
        default:
            refus();
            resvis();
            msgid();
            clear_copy(c);
            return Next::kPlace;
    }
}

void end_copy(CopyArea& c) {
    // The pending copy is made final but stays pending for MODIFY: its table is kept.
    const bool pending = flag(tw::kPendingCopy);
    // The flag is read before this call and written back after it, so whatever end_placement does
    // to it does not count.
    end_placement(c.steps);
    set_flag(tw::kPendingCopy, pending);
    // Only main item 3 finds the pending state intact; any other choice drops the three flags. The
    // copy's table is not released here but at the next copy or the next start of COPY.
    if (word(tw::kMainItem) != 3) {
        set_flag(tw::kPendingDitto, false);
        set_flag(tw::kPendingCopy, false);
        set_flag(tw::kTransformation, false);
    }
    msgnet();
    static const int zero = 0;
    msgcla(&zero);
}

}  // namespace

extern "C" {

// Runs the steps until one returns kEnd: 1 chooses the detail, 2 places copies, 3 takes an
// intersection. kStay leaves the step number alone, so the same step is asked again.
int d3tcop() {
    CopyArea& c = copy_area();
    PlacementArea& a = c.steps;
    start_placement(a);
    // Releases the table that the previous run may have left behind for MODIFY.
    free_copy_tables(c);
    c.answer = 0;
    for (;;) {
        Next n = Next::kStay;
        switch (a.step) {
            case 1: n = choose_placed_detail(a); break;
            case 3: n = placement_intersection(a); break;
            default: n = copy_step(c); break;
        }
        if (n == Next::kEnd) break;
        if (n == Next::kChoose) a.step = 1;
        if (n == Next::kPlace) a.step = 2;
        if (n == Next::kIntersect) a.step = 3;
    }
    end_copy(c);
    return 0;
}

}  // extern "C"
