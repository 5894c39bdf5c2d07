// The callouts that show a view's plane in other views, collected, removed and made again when the
// plane changes, and the callout of one view made again on the plane its element now lies on.
#include <vector>

#include "host/callconv.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

int callout_reported(int* ier) {
    gueror(ier);
    return host::kFailed;
}

void free_callout_stack(int* stack) {
    int ignored = 0;
    if (*stack != 0) gusend(stack, &ignored);
    *stack = 0;
}

// The first element of the view's callout list, 0 when it has none.
int first_callout_element(int view, int* element, int* ier) {
    *element = 0;
    int list = 0;
    if (a10rca(&kModel, &view, &list, ier)) return host::kFailed;
    if (list == 0) return host::kOk;
    int size = 0, count = 0, failed = gusinf(&list, &size, &count, ier);
    if (!failed && count > 0) {
        const int first = 1;
        failed = host::read_handle(list, first, element, ier);
    }
    free_callout_stack(&list);
    return failed;
}

// A callout as it stands before it is made again: its element, direction and display points.
struct CalloutCopy {
    int element = 0;
    double reals[4] = {};
    int points[2] = {};
    int word = 0;
};

int read_callout_copy(int view, int kind, CalloutCopy* c, int* ier) {
    if (first_callout_element(view, &c->element, ier)) return host::kFailed;
    auto read = kind == 1 ? a10rcp : kind == 3 ? a10rcd : a10rcs;
    return read(&kModel, &view, c->reals, c->points, &c->word, ier);
}

// The callout as it was read, whole: what a failed renewal leaves.
void put_callout_back(int view, int kind, const CalloutCopy& c) {
    host::SilentErrors silent;
    int quiet = 0;
    const int none = 0;
    auto write = kind == 1 ? a10mcp : kind == 3 ? a10mcd : a10mcs;
    if (a10cca(&kModel, &view, &none, &kind, &c.element, c.reals, &quiet) == 0)
        write(&kModel, &view, c.reals, c.points, &c.word, &quiet);
}

// Deletes the view's callout and, when a copy is given, makes it again of the kind with the copy's
// element and direction; the display points of a point callout go with the old one. When it cannot
// be made again the old one is put back.
int renew_callout(int view, int kind, const CalloutCopy* copy, int* ier) {
    if (a10dca(&kModel, &view, ier)) return host::kFailed;
    if (!copy) return host::kOk;
    const int none = 0;
    if (a10cca(&kModel, &view, &none, &kind, &copy->element, copy->reals, ier)) {
        host::KeptError kept;
        put_callout_back(view, kind, *copy);
        return host::kFailed;
    }
    if (kind == 1)
        for (int point : copy->points) {
            int ignored = 0;
            if (point != 0 && gieras(&kModel, &point, &ignored)) guerjo();
        }
    return host::kOk;
}

int read_stack_word(int stack, int i, int* value, int* ier) { return host::read_handle(stack, i, value, ier); }

}  // namespace

extern "C" {

int a1sgp0(const int* view, int* count, int* views, int* kinds, int* ier) {
    *ier = 0;
    *count = 0;
    *views = *kinds = 0;
    auto failed = [&] {
        free_callout_stack(views);
        free_callout_stack(kinds);
        *count = 0;
        return callout_reported(ier);
    };
    const int size = 4;
    if (gusini(&size, views, ier) || gusini(&size, kinds, ier)) return failed();
    int draft = 0, ws = 0, filter = 0, plane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, window[4] = {};
    if (girvie(&kModel, view, &draft, &ws, &filter, &plane, &set, &scale, &mirror, &angle, origin, window, &flag, ier))
        return failed();
    const int any_plane = 0;
    for (int w = 0, end = 0;;) {
        if (gisvi1(&kModel, &any_plane, &draft, &w, &w, &end, ier)) return failed();
        if (end || w == 0) break;
        int options[6] = {}, element = 0;
        if (a10rop(&kModel, &w, options, ier)) return failed();
        if (options[0] != 1) continue;
        if (first_callout_element(w, &element, ier)) return failed();
        if (element == 0) continue;
        int plane_kind = 0, on = 0;
        if (girsbw(&kModel, &element, &plane_kind, &on, ier)) return failed();
        if (on != plane) continue;
        int kind = 0;
        if (a10rct(&kModel, &w, &kind, ier) || host::push_handle(*views, w, ier, count) || host::push_handle(*kinds, kind, ier, count))
            return failed();
    }
    if (*count == 0) {
        free_callout_stack(views);
        free_callout_stack(kinds);
    }
    return host::kOk;
}

int a1sgp1(const int* mode, const int* plane, const int* count, const int* views, const int* kinds, int* ier) {
    // This host's callout lies where its element lies: the new plane needs no word of its own.
    (void)plane;
    *ier = 0;
    for (int i = 1; i <= *count; ++i) {
        int w = 0, kind = 0;
        if (read_stack_word(*views, i, &w, ier) || read_stack_word(*kinds, i, &kind, ier)) return callout_reported(ier);
        const bool rebuild = *mode == 1 && kind != 3;
        CalloutCopy copy;
        if (rebuild && read_callout_copy(w, kind, &copy, ier)) return callout_reported(ier);
        if (renew_callout(w, kind, rebuild ? &copy : nullptr, ier)) return callout_reported(ier);
    }
    return host::kOk;
}

int a1sgp2(const int* mode, const int* view, int* ier) {
    *ier = 0;
    int element = 0;
    if (first_callout_element(*view, &element, ier)) return callout_reported(ier);
    if (element == 0) return host::kOk;
    int kind = 0;
    if (a10rct(&kModel, view, &kind, ier)) return callout_reported(ier);
    if (kind == 2 || kind == 4) return host::kOk;
    const bool rebuild = *mode == 1 && kind == 1;
    CalloutCopy copy;
    if (rebuild && read_callout_copy(*view, kind, &copy, ier)) return callout_reported(ier);
    if (renew_callout(*view, kind, rebuild ? &copy : nullptr, ier)) return callout_reported(ier);
    return host::kOk;
}

}  // extern "C"
