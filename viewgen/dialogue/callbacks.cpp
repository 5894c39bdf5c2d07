// Panel callbacks that undo what the dialogue showed when a panel or item is left: the marker
// point, the save bracket of the view function, the view-type panel and the construction lines.
#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "viewgen/manage/cut_path.h"
#include "viewgen/viewgen.h"

namespace {

// A handed-on action keeps the bracket open for the function that takes it over.
int action_handed_on(bool* kept, int* ier) {
    *kept = false;
    if (viewgen::has_value("C0M_VCRE", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer != 1) return host::kOk;
    if (viewgen::read_text("C0M_VCRE", ier)) return host::kFailed;
    const std::string choice(viewgen::a1sapi().text, 8);
    const char* companion = choice == "VMOVE_C0"                          ? "C0M_LIST"
                            : choice == "VDELE_C0" || choice == "VCREA_C0" ? "C0M_JELE"
                                                                           : nullptr;
    if (!companion) return host::kOk;
    if (viewgen::has_value(companion, ier)) return host::kFailed;
    *kept = viewgen::a1sapi().integer == 1;
    return host::kOk;
}

}  // namespace

extern "C" {

int a1tbv4() {
    static int ier;
    const int remove = 0;
    a1sg07(&remove, &ier);
    return 0;
}

int a1tbvc() {
    static int ier;
    ier = 0;
    bool kept = false;
    if (action_handed_on(&kept, &ier)) return 0;
    if (!kept) {
        const int close = 2;
        a1sg21(&close, &ier);
    }
    return 0;
}

int a1tbv6() {
    static int ier;
    ier = 0;
    const host::Name8 panel("PANEL8");
    const int hide = 0;
    hmkobv(panel.data(), &hide, &ier, panel.size());
    gueror(&ier);
    return 0;
}

int a1tbvv() {
    static int ier;
    ier = 0;
    const int remove = 2;
    a1svv2(&remove, &ier);
    return 0;
}

}  // extern "C"
