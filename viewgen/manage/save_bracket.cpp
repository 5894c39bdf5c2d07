// The save bracket of a view function: opened before a function changes the drawing and closed,
// keeping or not, once it is done; A1SG21 also brings back the background plane current at the
// opening.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services_applications.h"
#include "host/mmsession/references.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// No plane saved.
constexpr int kNoSavedPlane = 9999;
constexpr int kBadMode = 21008;

int announce(int action, int* ier) {
    const host::Name8 function("AUXVIEW2");
    return giuace(&action, function.data(), ier, function.size());
}

int save_bracket(const int* mode, bool with_plane, int* ier) {
    static int saved_plane = kNoSavedPlane;
    *ier = 0;
    if (*mode < 0 || *mode > 2) {
        *ier = kBadMode;
        return host::kFailed;
    }
    int action = *mode;
    if (with_plane) {
        int number = 1;
        giunum(&number);
    }
    if (viewgen::has_value("VAR_SAVE", ier)) return host::kFailed;
    const bool open = viewgen::a1sapi().integer > 0;
    if (*mode == 0) {
        if (!open) {
            if (gmoevt(&viewgen::a1sapi().id, ier)) return host::kFailed;
        } else if (announce(2, ier)) {
            return host::kFailed;
        }
        if (with_plane && girbpl(&kModel, &saved_plane, ier)) return host::kFailed;
    } else {
        if (!open) {
            *ier = kBadMode;
            return host::kFailed;
        }
        if (*mode == 1) {
            if (with_plane && saved_plane != kNoSavedPlane && gicbpl(&kModel, &saved_plane, ier))
                return host::kFailed;
            if (announce(1, ier)) return host::kFailed;
            action = 2;
        }
        if (viewgen::reset_variable("VAR_SAVE", ier)) return host::kFailed;
    }
    if (announce(action, ier)) return host::kFailed;
    if (with_plane && *mode == 1) {
        const int one = 1;
        if (g6ares(&one, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int a1sg21(const int* mode, int* ier) { return save_bracket(mode, true, ier); }
int a1sg23(const int* mode, int* ier) { return save_bracket(mode, false, ier); }

}  // extern "C"
