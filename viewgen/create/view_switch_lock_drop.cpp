// The steps that edit the switch lists of the view in work, lock or free it, and drop it.
#include <algorithm>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/view_drop.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/errors/members.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/create/creation_course.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
// These numbers travel in ier to gueror like error codes, although most of them tell of a success,
// so a non-zero ier at the end of a step does not by itself mean failure.
const int kChangedToUpdate = 21015;
const int kChangedAndUpdated = 21016;
const int kNothingChanged = 21021;
const int kLockWritten = 21020;
const int kDropped = 21004;

// The switch lists of a view: reader, writer and deletion, by kind.
struct SwitchList {
    int (*read)(const int*, const int*, int*, int*);
    int (*write)(const int*, const int*, const int*, int*);
    int (*remove)(const int*, const int*, int*);
};
// Row order is fixed by the numbering of switch_number: edit_switch_list picks the row as (number
// - 1) / 2, so 1 and 2 give row 0, 3 and 4 row 1, 5 and 6 row 2.
const SwitchList kSwitchLists[3] = {{a10rsp, a10msp, a10dsp}, {a10rss, a10mss, a10dss}, {a10rsh, a10msh, a10dsh}};

// The switch of "SWI1_SEL": 1 and 2 projection, 3 and 4 cut, 5 and 6 hidden lines; odd numbers
// leave the solids out, even ones take them back.
int switch_number(std::string_view text) {
    const std::string_view t = host::rtrim(text);
    const char* const names[] = {"UNPJ_SWI", "REPJ_SWI", "UNCU_SWI", "RECU_SWI", "HLR_SWI"};
    // The position in names is the switch number less one, so "UNCU_SWI" at index 2 gives 3. Text
    // that matches none of the five gives 6.
    for (int i = 0; i < 5; ++i)
        if (t == names[i]) return i + 1;
    return 6;
}

// The elements of a host stack of 4-byte elements.
int stack_elements(int stack, std::vector<int>* out, int* ier) {
    int size = 0, count = 0;
    if (gusinf(&stack, &size, &count, ier)) return host::kFailed;
    out->assign(std::size_t(count), 0);
    // Stack positions count from 1 and vector indexes from 0, hence the i - 1.
    for (int i = 1; i <= count; ++i)
        if (host::read_handle(stack, i, &(*out)[std::size_t(i - 1)], ier)) return host::kFailed;
    return host::kOk;
}

// Owns the two host stacks of one step; 0 means not made yet. The destructor releases them on
// whichever return is taken, and puts its result in a local so that the ier of the step is kept.
struct SwitchStacks {
    int picked = 0, current = 0;
    ~SwitchStacks() {
        int quiet = 0;
        if (picked) gusend(&picked, &quiet);
        if (current) gusend(&current, &quiet);
    }
};

// Takes the picked solids of a list variable out of, or into, a switch list of the view; changed
// says whether the list was written.
int edit_switch_list(const char* list_key, int* view, int* update, bool* changed, int* ier, SwitchStacks& s) {
    *changed = false;
    if (viewgen::has_value("C0M_LAEC", ier)) return host::kFailed;
    // Taken out of the access block at once, because the next read_integer overwrites the same
    // integer field.
    const bool extraction = viewgen::a1sapi().integer > 0;
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    *view = viewgen::a1sapi().integer;
    // The identifier goes into the message block here, ahead of any change, and named_message
    // later sends it as its text.
    if (viewgen::identifier_for_message(*view, ier) || viewgen::read_integer("VAR_UPDA", ier)) return host::kFailed;
    *update = viewgen::a1sapi().integer;
    if (viewgen::read_text("SWI1_SEL", ier)) return host::kFailed;
    const viewgen::DialogueAccess& a = viewgen::a1sapi();
    const int number = switch_number(std::string_view(a.text, std::size_t(std::clamp(a.text_len, 0, 80))));
    const int four = 4;
    if (gusini(&four, &s.picked, ier) || viewgen::look_up(list_key, ier)) return host::kFailed;
    const int list = viewgen::a1sapi().id;
    int position = 0, count = 0;
    if (gmiptr(&list, &position, &count, ier)) return host::kFailed;
    // gmisel takes no row number, so gmoptr has to set the list's pointer to row i before each
    // read. With the extraction on, g6asel fills the picked stack from the element; otherwise the
    // element itself is pushed.
    for (int i = 1; i <= count; ++i) {
        int elem = 0, second = 0, at = 0;
        if (gmoptr(&list, &i, ier) || gmisel(&list, &elem, &second, ier)) return host::kFailed;
        if (extraction ? g6asel(&kModel, &elem, &s.picked, ier) : host::push_handle(s.picked, elem, ier, &at))
            return host::kFailed;
    }
    const SwitchList& kind = kSwitchLists[(number - 1) / 2];
    // Odd numbers hand the picked stack itself to the writer as the list. The old list is not read
    // here, and the step counts as a change without any comparison.
    if (number % 2 == 1) {
        if (kind.write(&kModel, view, &s.picked, ier)) return host::kFailed;
        *changed = true;
        return host::kOk;
    }
    std::vector<int> picked, current;
    if (kind.read(&kModel, view, &s.current, ier) || stack_elements(s.picked, &picked, ier) ||
        stack_elements(s.current, &current, ier))
        return host::kFailed;
    const std::size_t before = current.size();
    // Taking solids back removes each picked element from a copy of the current list. With 11, 12,
    // 13 in the list and 12, 40 picked, 11 and 13 stay: 40 is not in the list and has no effect.
    for (int e : picked) {
        if (current.empty()) break;
        current.erase(std::remove(current.begin(), current.end(), e), current.end());
    }
    // An unchanged size means that no picked solid was in the list. Nothing is written, changed
    // stays false and switch_step reports kNothingChanged. A list that was empty from the start
    // ends here too.
    if (current.size() == before) return host::kOk;
    // When the last solid goes, the list is deleted instead of being written with no elements.
    if (current.empty()) {
        if (kind.remove(&kModel, view, ier)) return host::kFailed;
        *changed = true;
        return host::kOk;
    }
    // The writer takes a host stack, not a vector, so the stack that held the old list is emptied
    // and refilled with what is left.
    if (gusemp(&s.current, ier)) return host::kFailed;
    for (int e : current) {
        int at = 0;
        if (host::push_handle(s.current, e, ier, &at)) return host::kFailed;
    }
    // Written over the old list, which a failed write leaves as it was.
    if (kind.write(&kModel, view, &s.current, ier)) return host::kFailed;
    *changed = true;
    return host::kOk;
}

// Runs the edit, then either leaves the view to a later update (VAR_UPDA is 1) or computes it at
// once. The inner block ends before the report, so both stacks are released before gueror is
// called.
int switch_step(const char* list_key) {
    static int ier;
    ier = 0;
    bool marker_removed = false;
    {
        SwitchStacks stacks;
        int view = 0, update = 0;
        bool changed = false;
        if (!edit_switch_list(list_key, &view, &update, &changed, &ier, stacks)) {
            if (!changed) {
                ier = kNothingChanged;
            } else if (update == 1) {
                viewgen::named_message(kChangedToUpdate, &ier);
            } else if (!viewgen::compute_new_view(view, &marker_removed, &ier)) {
                const int one = 1;
                if (!a1sg07(&one, &ier)) {
                    // Must be cleared before the message: named_message puts a number above zero
                    // in ier, and the test below would otherwise put the marker back after a
                    // successful update.
                    marker_removed = false;
                    viewgen::named_message(kChangedAndUpdated, &ier);
                }
            }
        }
    }
    if (ier >= 1) {
        gueror(&ier);
        // Reached with the flag still set when compute_new_view removed the marker but the update
        // did not run through to its end.
        if (marker_removed) viewgen::put_marker_back();
    }
    return 0;
}

}  // namespace

// The view's identifier into the message work block, the one text of the messages.
int viewgen::identifier_for_message(int view, int* ier) {
    viewgen::MessageBlock& m = viewgen::a1snls();
    host::pad(m.texts[0], sizeof m.texts[0]);
    int length = 0;
    if (giride(&kModel, &view, &length, m.texts[0], ier, sizeof m.texts[0])) return host::kFailed;
    m.text_count = 1;
    // The length comes from the host and is held within the buffer, since named_message passes it
    // on with the text.
    m.text_lens[0] = std::clamp(length, 0, int(sizeof m.texts[0]));
    return host::kOk;
}

// The message of the module's member with the view's identifier as its text.
int viewgen::named_message(int message, int* ier) {
    // Needs identifier_for_message to have run first, as it sends whatever text and length the
    // message block holds. The member is chosen before the number is set, so a failure of gueuse
    // leaves its own code in ier.
    if (gueuse("VGNERRS ", ier, 8)) return host::kFailed;
    viewgen::MessageBlock& m = viewgen::a1snls();
    *ier = message;
    const int none = 0, one = 1;
    return guepar(ier, &none, nullptr, &none, nullptr, &one, m.text_lens, m.texts[0], sizeof m.texts[0]);
}

extern "C" {

int a1tmv5() { return switch_step("SOLID_SV"); }

int a1tmv4() { return switch_step("SOLID_SL"); }

int a1tmv1() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::read_text("SWI1_LOC", &ier)) return;
        const viewgen::DialogueAccess& a = viewgen::a1sapi();
        const std::string_view text(a.text, std::size_t(std::clamp(a.text_len, 0, 80)));
        // The word is turned into a number before VAR_VIEW is read, because that read passes the
        // same text buffer to the host. "FREE_SWI" gives 0 and any other text gives 2.
        const int lock = host::rtrim(text) == "FREE_SWI" ? 0 : 2;
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        // On success ier takes the message number; on failure it keeps what a10mlk left there.
        // Either way the gueror call below reports it.
        if (!a10mlk(&kModel, &view, &lock, &ier)) ier = kLockWritten;
    }();
    gueror(&ier);
    return 0;
}

int a1tmv0() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        // The chain stops at the first call that returns non-zero, so VAR_DRXE becomes 1 only once
        // a10ivi has succeeded.
        if (a10ivi(&kModel, &view, &ier) || viewgen::write_integer("VAR_DRXE", 1, &ier) ||
            viewgen::identifier_for_message(view, &ier))
            return;
        viewgen::named_message(kDropped, &ier);
    }();
    gueror(&ier);
    return 0;
}

}  // extern "C"
