// The show and no-show choices of a view's frame on the actions panel, offered from the view's
// frame display.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

constexpr const char* kFrameActions[2] = {"FVISU", "FNVIS"};

// Takes which as 1 or 2, so 2 works on "FNVIS_C0". Visibility is written after availability has
// succeeded, and only when set_visible is true; otherwise the visible argument is ignored.
int frame_choice(int which, int available, int visible, bool set_visible, int* ier) {
    const host::Name8 choice(std::string(kFrameActions[which - 1]) + "_C0");
    if (hmkavl(choice.data(), &available, ier, choice.size())) return host::kFailed;
    return set_visible ? hmkobv(choice.data(), &visible, ier, choice.size()) : host::kOk;
}

}  // namespace

extern "C" {

int a1sg34(const int* which, int* ier) {
    *ier = 0;
    if (*which != 1 && *which != 2) return host::kOk;
    int modes[2] = {1, 1};
    for (int i = 0; i < 2; ++i)
        if (viewgen::state_of((std::string(kFrameActions[i]) + "_M0").c_str(), &modes[i], ier)) return host::kFailed;
    // Since the two numbers add up to 3, subtracting gives the counterpart: which 2 makes self
    // "FNVIS" and other "FVISU".
    const int self = *which, other = 3 - *which;
    // A choice is touched only while its own "_M0" state is 2. If self is not in that state, the
    // other choice merely becomes unavailable and its visibility stays as it was.
    if (modes[self - 1] == 2) {
        if (frame_choice(self, 1, 1, true, ier)) return host::kFailed;
        if (modes[other - 1] == 2 && frame_choice(other, 0, 0, true, ier)) return host::kFailed;
    } else if (modes[other - 1] == 2 && frame_choice(other, 0, 0, false, ier)) {
        return host::kFailed;
    }
    return host::kOk;
}

int a1tg34() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        int words[8] = {};
        if (girdtl(&viewgen::kModel, &view, words, &ier)) return;
        // The third word from girdtl selects the choice; a value other than 1 or 2 leaves both
        // choices alone and still lets the "FMODE_M0" step run.
        if (a1sg34(&words[2], &ier)) return;
        int mode = 1;
        if (viewgen::state_of("FMODE_M0", &mode, &ier) || mode != 2) return;
        viewgen::raise_event("FMODE_C0", &ier);
    }();
    return 0;
}

}  // extern "C"
