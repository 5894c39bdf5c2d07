// The text-delete choice of the current view refreshed, and the update switch of the current
// view's definition cleared.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// The text-delete choice from the current view and its drafting mode.
int refresh_text_delete(int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    const int view = viewgen::a1sapi().integer;
    if (viewgen::read_integer("VAR_DRXE", ier)) return host::kFailed;
    const int mode = viewgen::a1sapi().integer;
    return a1sgt0(&view, &mode, ier);
}

}  // namespace

extern "C" {

int a1tgt1() {
    static int ier;
    ier = 0;
    refresh_text_delete(&ier);
    return 0;
}

int a1tgt0(const int* text_case) {
    (void)text_case;
    static int ier;
    ier = 0;
    if (refresh_text_delete(&ier)) return 0;
    int mode = 1;
    if (viewgen::state_of("TMODE_M0", &mode, &ier) || mode != 2) return 0;
    viewgen::raise_event("TMODE_C0", &ier);
    return 0;
}

int a1tgsd() {
    static int ier;
    ier = 0;
    if (viewgen::read_integer("VAR_VIEW", &ier)) return 0;
    const int view = viewgen::a1sapi().integer;
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    if (girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin, frame, &flag,
               &ier) ||
        flag != 1)
        return 0;
    const int cleared = 0;
    gicdvi(&kModel, &view, &scale, &mirror, &angle, origin, frame, &cleared, &ier);
    return 0;
}

}  // extern "C"
