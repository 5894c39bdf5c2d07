// The dressing of a new view from the drafting standard, the type of an existing view, and the
// two small writers of a view's update values and of its deletion.
#include <algorithm>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/create/creation_course.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

int reported(int* ier) {
    gueror(ier);
    return host::kFailed;
}

// The 8 is the length of the key, so names must be padded with blanks to eight characters, as in
// "ICHOO   ".
int setting(const char* key, int* value, int* ier) { return a10rst(&kModel, key, value, ier, 8, sizeof(int)); }

// Zeroing the handle makes a second call harmless; the status of the freeing is dropped so that it
// cannot hide an earlier error.
void free_list(int* list) {
    int ignored = 0;
    if (*list != 0) gusend(list, &ignored);
    *list = 0;
}

}  // namespace

int viewgen::place_identification_text(int view, int ident, int scale, int rotation, int above, int* ier) {
    if (ident == 0 && scale == 0 && rotation == 0) return host::kOk;
    double unit = 0;
    if (giruni(&kModel, &unit, ier)) return host::kFailed;
    // A unit of 0 would place the text at infinity: the model's own unit stands in.
    if (!(unit > 0.0)) unit = 1.0;
    // The offset is divided by the model's unit: a unit of 2 puts the text at 20 or -20, a unit of
    // 1 at 40 or -40.
    const double x = 0.0, y = (above != 0 ? 40.0 : -40.0) / unit;
    const int one = 1;
    int point = 0, text_elem = 0;
    double position[2] = {};
    if (gcdtpt(&kModel, &one, &x, &y, &point, ier)) return host::kFailed;
    // A text that cannot be made does not fail the view: the error is dropped and kOk returned.
    // Failing to read the unit or to make the point does fail it.
    if (a10ctx(&kModel, &view, &ident, &scale, &rotation, &point, &text_elem, position, ier)) {
        // No record names the point: it goes too.
        viewgen::delete_quietly(point);
        guerjo();
        *ier = 0;
    }
    return host::kOk;
}

extern "C" {

int a1scvp(const int* view, const int* kind, const double*, int* automatic, int* flag, int* ier) {
    *ier = 0;
    *flag = 0;
    // These names index both kKeys and values, so the order here and in the key table must stay
    // the same.
    enum { kIdent, kScale, kRotation, kPosition, kChoo, kWfr, kThk, kTxt, kExact, kAttr };
    static const char* const kKeys[10] = {"IIDENTP ", "ISCALEP ", "IROTATP ", "IPOSTXT ", "ICHOO   ",
                                          "IWFR    ", "ITHK    ", "ITXT    ", "IEXACTP ", "IGRATT  "};
    int values[10] = {};
    for (int i = 0; i < 10; ++i)
        if (setting(kKeys[i], &values[i], ier)) return reported(ier);
    // The caller gets the setting plus 1. A stored 0 gives automatic 1, flag 1 and mark 2, which
    // leads to a10mlu at the end unless kind is 4; a stored 1 gives automatic 2 and skips it.
    if (setting("IAUTOUP ", automatic, ier)) return reported(ier);
    *automatic += 1;
    int attributes = 0;
    if (gbucoh(&values[kChoo], &values[kWfr], &values[kThk], &values[kTxt], &attributes, ier)) return reported(ier);
    int mark = 1;
    if (*automatic == 1) {
        *flag = 1;
        mark = 2;
    }
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    const int one = 1;
    if (viewgen::look_up("IDENT_ST", ier) || gmikch(&a.id, &one, &a.text_len, a.text, ier, sizeof a.text))
        return reported(ier);
    // The length comes from a dialogue field and is held within the buffer before other routines
    // rely on it; -1 becomes 0.
    int length = std::clamp(a.text_len, 0, int(sizeof a.text));
    const int chain = 2;
    if (gumkhn(&chain, a.text, &length, ier, sizeof a.text)) return reported(ier);
    int code = 0;
    // An unknown kind is refused here, before a10cop is called. Kinds 3 and 4 share a code and
    // part only at the a10mlu step.
    switch (*kind) {
        case 1: code = 2001; break;
        case 2: code = 2011; break;
        case 3:
        case 4: code = 2101; break;
        default: *ier = 20018; return reported(ier);
    }
    char text[80];
    // A fixed 80 bytes are copied, whatever the length, so a.text must be at least that large.
    std::memcpy(text, a.text, sizeof text);
    const int text_size = int(sizeof text);
    if (a10cop(&kModel, view, &code, text, &length, &attributes, kKeys[kExact], kKeys[kAttr], &text_size, ier,
               sizeof text, 8, 8))
        return reported(ier);
    if (a1side(view, ier)) return host::kFailed;
    if (viewgen::place_identification_text(*view, values[kIdent], values[kScale], values[kRotation],
                                           values[kPosition], ier))
        return reported(ier);
    if (mark == 2 && *kind != 4 && a10mlu(&kModel, view, &one, ier)) return reported(ier);
    return host::kOk;
}

int a1styp(const int* model, const int* view, int* type, int* ier) {
    *ier = 0;
    *type = 0;
    int record = 0;
    if (a10rjo(model, view, &record, ier)) return host::kFailed;
    // A view without a record is no error; its type is 0.
    if (record == 0) return host::kOk;
    int how[4] = {};
    if (a10rop(model, view, how, ier)) return host::kFailed;
    if (how[1] == 1) {
        int first = 0, second = 0, cut[2] = {};
        // Only cut[0] is wanted. The elements in the first list are erased before the list is
        // freed, since their handles are read from it, and failures of this clearing are ignored.
        if (a10rcu(model, view, &first, &second, cut, ier)) return host::kFailed;
        int size = 0, count = 0, ignored = 0;
        gusinf(&first, &size, &count, &ignored);
        for (int i = 1; i <= count; ++i) {
            int elem = 0;
            if (host::read_handle(first, i, &elem, &ignored) == 0) gieras(model, &elem, &ignored);
        }
        guerjo();
        free_list(&first);
        free_list(&second);
        *type = cut[0] == 1 ? 2 : 1;
    }
    // Coming second, this test can replace a 1 or 2 set above by 3. If a list exists and callout
    // is not 3, the earlier type stands.
    if (how[2] == 1) {
        int list = 0;
        if (a10rca(model, view, &list, ier)) return host::kFailed;
        if (list == 0) {
            *type = 3;
        } else {
            int callout = 0;
            const int failed = a10rct(model, view, &callout, ier);
            // The list is freed before the result is tested, so a failed a10rct does not leave it
            // behind.
            free_list(&list);
            if (failed) return host::kFailed;
            if (callout == 3) *type = 3;
        }
    }
    return host::kOk;
}

int a1scv0(const int* mode, int* ier) {
    *ier = 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    int indicator = 0, date = 0, view = 0;
    auto failed = [ier]() {
        // Only a positive code is reported and followed by a1sg07 with 1, whose status goes to a
        // separate variable to keep ier intact.
        if (*ier <= 0) return host::kFailed;
        gueror(ier);
        int again = 0;
        const int one = 1;
        a1sg07(&one, &again);
        return host::kFailed;
    };
    if (viewgen::read_integer("IND_NEC", ier)) return failed();
    indicator = a.integer;
    if (viewgen::read_integer("DAT_NEC", ier)) return failed();
    date = a.integer;
    // In any other mode view stays 0 when it reaches a10mvi.
    if (*mode == 1) {
        if (viewgen::read_integer("VAR_VIEW", ier)) return failed();
        view = a.integer;
    }
    const int zero = 0, two = 2;
    if (a1sg07(&zero, ier)) return failed();
    a10mvi(&kModel, &view, &indicator, &date, ier);
    int status = 0, ignored = 0;
    a10msg(&status);
    // a10com runs even after a10mvi has failed. Its status then goes to ignored, so an ier of 5 is
    // still 5 at the test below.
    a10com(&kModel, &two, &status, *ier ? &ignored : ier);
    if (*ier != 0) return failed();
    const int one = 1;
    if (a1sg07(&one, ier)) return failed();
    return host::kOk;
}

int a1sdv0(int* ier) {
    *ier = 0;
    if (viewgen::read_integer("VAR_VIEW", ier)) return reported(ier);
    // The number is copied out of the shared record before a10dvi is called with its address.
    const int view = viewgen::a1sapi().integer;
    if (a10dvi(&kModel, &view, ier)) return reported(ier);
    return host::kOk;
}

}  // extern "C"
