// The update indicator and date the user entered, written into the views of the user list.
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/sections.h"
#include "host/errors/errors.h"
#include "host/errors/members.h"
#include "host/kernel/error_records.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
const int kViewsMarked = 21187;

// The views of the user list: each row's marker holds the element's code in its first four
// characters and its kind in the fifth, 'V' for a view. An empty list stands for the current view.
int listed_views(std::vector<int>* views, int* ier) {
    if (viewgen::look_up("LST_US", ier)) return host::kFailed;
    const int list = viewgen::a1sapi().id;
    int position = 0, count = 0;
    if (gmiptr(&list, &position, &count, ier)) return host::kFailed;
    if (count == 0) {
        int ws = 0, master = 0, draft = 0, vref = 0, view = 0, layer = 0;
        if (gircur(&kModel, &ws, &master, &draft, &vref, &view, &layer, ier)) return host::kFailed;
        views->push_back(view);
        return host::kOk;
    }
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    for (int i = 1; i <= count; ++i) {
        a.position = 1;
        if (gmoptr(&list, &i, ier) || gmikch(&list, &a.position, &a.text_len, a.text, ier, sizeof a.text))
            return host::kFailed;
        if (a.text_len < 5 || a.text[4] != 'V') continue;
        int code = 0, view = 0;
        std::memcpy(&code, a.text, sizeof code);
        if (giupla(&code, &view, ier)) return host::kFailed;
        views->push_back(view);
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int a1teus() {
    static int ier;
    ier = 0;
    bool marker_removed = false;
    [&] {
        if (gueuse("VGNERRS ", &ier, 8)) return;
        std::vector<int> views;
        if (listed_views(&views, &ier)) return;
        if (viewgen::read_integer("IND_NEC", &ier)) return;
        const int indicator = viewgen::a1sapi().integer;
        if (viewgen::read_integer("DAT_NEC", &ier)) return;
        const int date = viewgen::a1sapi().integer;
        const int remove = 0, show = 1, mark = 0, due = 1, two = 2;
        marker_removed = true;
        if (a1sg07(&remove, &ier)) return;
        for (int view : views)
            if (a10mvs(&kModel, &view, &mark, &due, &indicator, &date, &ier)) return;
        if (a1sg07(&show, &ier)) return;
        marker_removed = false;
        int status = 0;
        a10msg(&status);
        if (a10com(&kModel, &two, &status, &ier)) return;
        // The whole list goes: with its pointer on a row, only that row would.
        const int none = 0;
        if (viewgen::look_up("LST_US", &ier) || gmoptr(&viewgen::a1sapi().id, &none, &ier) ||
            gmoraz(&viewgen::a1sapi().id, &ier))
            return;
        ier = kViewsMarked;
        const int one = 1, marked = int(views.size());
        guepar(&ier, &one, &marked, &none, nullptr, &none, nullptr, nullptr, 0);
    }();
    if (ier != 0) gueror(&ier);
    if (marker_removed) {
        const int show = 1;
        int again = 0;
        a1sg07(&show, &again);
    }
    return 0;
}

}  // extern "C"
