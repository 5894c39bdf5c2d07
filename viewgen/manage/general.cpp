// The subroutines that many view steps share: the marker point of the current view, the message
// that names a new view, the availability of the actions panel's choices and the view-type
// choices.
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
constexpr int kMarkerSymbol = 12;
constexpr char kKindLetters[] = "VPTFBLOUK";

int reported(int* ier) {
    gueror(ier);
    return host::kFailed;
}

// The name of an update mode or choice of object kind 1 to 9 ("V" + "UPDA_M0" and so on).
std::string update_name(int kind, const char* tail) {
    // A kind outside 1 to 9 is treated as 1, which keeps the index inside the nine letters: kind 3
    // gives "TUPDA_M0", while 0 and 12 both give "VUPDA_M0".
    const int k = kind >= 1 && kind <= 9 ? kind : 1;
    return std::string(1, kKindLetters[k - 1]) + tail;
}

using ListRead = int (*)(const int*, const int*, int*, int*);

// Stack 0 stands for no stack and is passed over. An error while freeing stays in the local
// variable, so a caller that cleans up after a failure keeps its own code in ier.
void free_stack(int stack) {
    int ignored = 0;
    if (stack != 0) gusend(&stack, &ignored);
}

// The number of elements of a view's list, read into a host stack that is freed at once.
int list_count(ListRead read, int view, int* count, int* ier) {
    *count = 0;
    int stack = 0, size = 0;
    if (read(&kModel, &view, &stack, ier)) return host::kFailed;
    // The result is held back instead of returned at once, so that the stack is freed whether or
    // not its size could be read.
    const int failed = gusinf(&stack, &size, count, ier);
    free_stack(stack);
    return failed;
}

// The length passed on is fixed at 8, so the name must fill eight characters; shorter ones carry a
// trailing blank, as "HLR_SWI " does.
int set_available(const char* choice, bool available, int* ier) {
    const int value = available ? 1 : 0;
    return hmkavl(choice, &value, ier, 8);
}

}  // namespace

namespace viewgen {

// Deletes a temporary element with the host's error reporting suspended; never fails.
void delete_quietly(int elem) {
    // The earlier reporting state is saved and put back, so a caller that had already suspended
    // reporting finds it still suspended. The deletion's error code is local and does not reach
    // the caller.
    int previous = 0, ier = 0;
    const int off = 0;
    gueact(&off, &previous);
    gidelt(&kModel, &elem, &ier);
    gueact(&previous, &previous);
    guerjo();
}

// The id travels through the shared access record that look_up fills, so values a caller still
// needs from that record must be copied before this call.
int reset_variable(const char* key, int* ier) {
    if (look_up(key, ier)) return host::kFailed;
    return gmoraz(&a1sapi().id, ier);
}

}  // namespace viewgen

extern "C" {

// Mode 0 removes the marker and empties "VAR_POIN"; mode 2 draws a new one without deleting the
// old; any other mode deletes the old one and draws its replacement. The number of the new marker
// is left in "VAR_POIN" for the next call.
int a1sg07(const int* mode, int* ier) {
    *ier = 0;
    // This is a reference to one shared record: after has_value its integer tells whether a value
    // exists, after read_integer it is the value itself. Each test must therefore directly follow
    // the call it belongs to.
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (viewgen::has_value("VAR_POIN", ier)) return host::kFailed;
    if (*mode != 2 && a.integer > 0) {
        if (viewgen::read_integer("VAR_POIN", ier)) return host::kFailed;
        viewgen::delete_quietly(a.integer);
        *ier = 0;
    }
    if (*mode == 0) {
        // Asked again because the read above may have replaced the answer in a.integer with the
        // element number.
        if (viewgen::has_value("VAR_POIN", ier)) return host::kFailed;
        if (a.integer > 0 && viewgen::reset_variable("VAR_POIN", ier)) return host::kFailed;
        // Deleting element 0 ends the host's temporary mode, which is wanted here once the marker
        // is gone.
        viewgen::delete_quietly(0);
        *ier = 0;
        return host::kOk;
    }
    int context = 0, attrs[6] = {};
    if (gircda(&kModel, &context, ier) ||
        girvis(&kModel, &context, &attrs[0], &attrs[1], &attrs[2], &attrs[3], &attrs[4], &attrs[5], ier))
        return host::kFailed;
    // The marker stays at (0, 0) unless the attribute test below passes and the current view has a
    // text, flag 1, whose point can be read.
    double point[2] = {0.0, 0.0};
    if (attrs[0] != 1) {
        int cur[6] = {};
        if (gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], ier)) return host::kFailed;
        const int view = cur[4];
        int flag = 0, values[3] = {}, text = 0;
        if (a10rtx(&kModel, &view, &flag, values, ier)) return host::kFailed;
        if (flag == 1 && (a10stx(&kModel, &view, &text, ier) || gyrptx(&kModel, &text, point, ier)))
            return host::kFailed;
    }
    const int one = 1, zero = 0, symbol = kMarkerSymbol;
    int marker = 0;
    if (gicaxm(&kModel, &one, ier) || gcdtpt(&kModel, &symbol, &point[0], &point[1], &marker, ier))
        return host::kFailed;
    // A point that "VAR_POIN" does not hold would never be deleted.
    if (giihlt(&kModel, &marker, &one, ier) || viewgen::write_integer("VAR_POIN", marker, ier)) {
        const int failure = *ier;
        viewgen::delete_quietly(marker);
        *ier = failure;
        return host::kFailed;
    }
    if (gicaxm(&kModel, &zero, ier)) return host::kFailed;
    return host::kOk;
}

// The element's identifier becomes the one text parameter of the message: number 21022 for kind 1,
// 21023 for any other kind.
int a1sga0(const int* element, const int* kind, int* ier) {
    char ident[80];
    int length = 0;
    host::pad(ident, sizeof ident);
    if (giride(&kModel, element, &length, ident, ier, sizeof ident)) return reported(ier);
    *ier = *kind == 1 ? 21022 : 21023;
    const int none = 0, one = 1;
    // The length is held within the buffer: 95 becomes 80 and a negative length becomes 0.
    const int len = std::min(std::max(length, 0), 80);
    if (guepar(ier, &none, nullptr, &none, nullptr, &one, &len, ident, sizeof ident)) return reported(ier);
    return host::kOk;
}

// Acts only when "TDELE_M0" holds 2; without a value it counts as 1 and nothing changes. In mode 2
// the choice follows the view's text flag, in any other mode it is made unavailable.
int a1sgt0(const int* view, const int* mode, int* ier) {
    *ier = 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (viewgen::has_value("TDELE_M0", ier)) return reported(ier);
    int text_mode = 1;
    if (a.integer > 0) {
        if (viewgen::read_integer("TDELE_M0", ier)) return reported(ier);
        text_mode = a.integer;
    }
    if (text_mode != 2) return host::kOk;
    int flag = 0;
    if (*mode == 2) {
        int values[3] = {};
        if (a10rtx(&kModel, view, &flag, values, ier)) return reported(ier);
    }
    if (hmkavl("TDELE_C0", &flag, ier, 8)) return reported(ier);
    return host::kOk;
}

// Mode 1 counts the view-type choices that hold a value and fails with 21008 from two upwards,
// leaving the number in count. Any other mode empties them and leaves count at 0. Errors are
// returned without being reported here.
int a1sg04(const int* mode, int* count, int* ier) {
    static const char* const kChoices[6] = {"VIEW_SAM", "VIEW_PRO", "VIEW_COU", "VIEW_SEC", "VIEW_DET", "VIEW_MUL"};
    *ier = 0;
    *count = 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    for (const char* key : kChoices) {
        if (viewgen::has_value(key, ier)) return host::kFailed;
        if (a.integer <= 0) continue;
        if (*mode == 1) ++*count;
        else if (viewgen::reset_variable(key, ier)) return host::kFailed;
    }
    if (*count >= 2) {
        *ier = 21008;
        return host::kFailed;
    }
    return host::kOk;
}

int a1sg03(const char* choice, int* ier, std::size_t choice_len) {
    *ier = 0;
    // The name is blank-padded to eight characters and cut there, so choice needs no terminating
    // null.
    char name[8];
    host::pad(name, sizeof name);
    std::memcpy(name, choice, std::min<std::size_t>(choice_len, 8));
    // The first letter is skipped, so the update choices of all nine kinds match, "VUPDA_C0" as
    // well as "TUPDA_C0".
    const bool update = std::memcmp(name + 1, "UPDA_C0", 7) == 0;
    int level = 0;
    if (update && ravaro("VLK_DRW_MML_FR4 ", &level, ier, 16)) return reported(ier);
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (viewgen::read_integer("VAR_DRXE", ier)) return reported(ier);
    int v = a.integer;
    // Only a final v of 1 makes the choice unavailable. With "VAR_DRXE" at 2, an update choice
    // takes v from the current view instead. Otherwise a nonzero level lifts v to 2: "VAR_DRXE" 1
    // with level 0 gives unavailable, with level 1 available.
    if (v == 2) {
        if (update) {
            if (viewgen::read_integer("VAR_VIEW", ier)) return reported(ier);
            const int view = a.integer;
            if (a10rlu(&kModel, &view, &v, ier)) return reported(ier);
        }
    } else if (level != 0) {
        v = 2;
    }
    const int available = v == 1 ? 0 : 1;
    if (hmkavl(name, &available, ier, sizeof name)) return reported(ier);
    return host::kOk;
}

int a1sg12(const int* kind, int* ier) {
    *ier = 0;
    const std::string mode = update_name(*kind, "UPDA_M0");
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (viewgen::has_value(mode.c_str(), ier)) return reported(ier);
    int value = 1;
    if (a.integer > 0) {
        if (viewgen::read_integer(mode.c_str(), ier)) return reported(ier);
        value = a.integer;
    }
    if (value != 2) return host::kOk;
    const std::string choice = update_name(*kind, "UPDA_C0");
    // a1sg03 reports its own errors, so its result is passed on without a second report.
    return a1sg03(choice.data(), ier, choice.size());
}

// Applies mode to each element of one list of the current view. "VAR_SWSL" picks the list, 1 and
// 2, 3 and 4, or the rest, and its odd values 1, 3 and 5 pick giitnp over giihlt. Mode 1 leaves
// the list's stack in "VAR_PILE"; other modes free it.
int a1sg06(const int* mode, int* ier) {
    *ier = 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (viewgen::read_integer("VAR_VIEW", ier)) return reported(ier);
    const int view = a.integer;
    if (viewgen::read_integer("VAR_SWSL", ier)) return reported(ier);
    const int number = a.integer;
    const ListRead read = number == 1 || number == 2 ? a10rsp : number == 3 || number == 4 ? a10rss : a10rsh;
    int stack = 0, size = 0, count = 0;
    if (read(&kModel, &view, &stack, ier)) return reported(ier);
    // The new stack is freed on any failure: only "VAR_PILE" may keep one.
    auto fail = [&]() {
        free_stack(stack);
        return reported(ier);
    };
    if (gusinf(&stack, &size, &count, ier)) return fail();
    const bool alternative = number == 1 || number == 3 || number == 5;
    for (int i = 1; i <= count; ++i) {
        int elem = 0;
        if (host::read_handle(stack, i, &elem, ier)) return fail();
        if (alternative ? giitnp(&kModel, &elem, mode, ier) : giihlt(&kModel, &elem, mode, ier)) return fail();
    }
    if (*mode != 1) {
        free_stack(stack);
        return host::kOk;
    }
    if (viewgen::has_value("VAR_PILE", ier)) return fail();
    // Stays 0 when "VAR_PILE" has no value, which free_stack passes over.
    int older = 0;
    if (a.integer > 0) {
        if (viewgen::read_integer("VAR_PILE", ier)) return fail();
        older = a.integer;
    }
    if (viewgen::write_integer("VAR_PILE", stack, ier)) return fail();
    // The older stack goes once the variable names the new one: a failed write leaves it held.
    if (older != stack) free_stack(older);
    return host::kOk;
}

// Sets the availability of five panel switches from what the current view holds. Each list is only
// counted, and the first failure is reported and leaves the remaining switches as they were.
int a1sg09(int* ier) {
    *ier = 0;
    if (viewgen::read_integer("VAR_VIEW", ier)) return reported(ier);
    const int view = viewgen::a1sapi().integer;
    int how[4] = {}, projection = 0, bodies = 0, sections = 0, cut = 0, hidden = 0, presentation[2] = {};
    if (a10rop(&kModel, &view, how, ier) || list_count(a10rsp, view, &projection, ier) ||
        set_available("REPJ_SWI", projection >= 1, ier) || list_count(a10rub, view, &bodies, ier) ||
        a10asb(&kModel, &view, &sections, ier))
        return reported(ier);
    // A view with none of the three has both cut switches off, and its cut list is not read.
    // Otherwise "UNCU_SWI" is on, and "RECU_SWI" needs at least one entry in that list.
    const bool plain = how[1] == 0 && bodies < 1 && sections <= 0;
    if (plain) {
        if (set_available("UNCU_SWI", false, ier) || set_available("RECU_SWI", false, ier)) return reported(ier);
    } else if (set_available("UNCU_SWI", true, ier) || list_count(a10rss, view, &cut, ier) ||
               set_available("RECU_SWI", cut >= 1, ier)) {
        return reported(ier);
    }
    if (list_count(a10rsh, view, &hidden, ier) || a10rpr(&kModel, &view, presentation, ier)) return reported(ier);
    int values[4] = {};
    gbrcoh(&presentation[0], values);
    static const int kHighest[4] = {1, 1, 2, 3};
    // A value outside its range falls back to 0 rather than to the nearest limit: 3 in the third
    // place, whose highest is 2, becomes 0 and so turns both hidden-line switches off.
    for (int i = 0; i < 4; ++i)
        if (values[i] < 0 || values[i] > kHighest[i]) values[i] = 0;
    const int hidden_mode = values[2];
    // "NHR_SWI " needs a filled list as well as the mode: with 4 hidden entries and mode 0 both
    // switches are off, with no entries and mode 1 only "HLR_SWI " is on.
    if (set_available("HLR_SWI ", hidden_mode > 0, ier) || set_available("NHR_SWI ", hidden > 0 && hidden_mode > 0, ier))
        return reported(ier);
    return host::kOk;
}

}  // extern "C"
