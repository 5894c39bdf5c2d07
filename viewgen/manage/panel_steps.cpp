// Steps that open a panel of the view functions and put its switch to the value it starts with.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "viewgen/viewgen.h"

namespace {

int show_panel(const char* name, int* ier) {
    const host::Name8 panel(name);
    const int show = 1;
    return hmkobv(panel.data(), &show, ier, panel.size());
}

// A switch set to its choice (a name of 8 characters), marked for the panel to show it.
int preset_switch(const char* key, const char* choice, int* ier) {
    return viewgen::write_text(key, choice, host::dialogue::kName, ier) || gmomdr(&viewgen::a1sapi().id, ier);
}

}  // namespace

extern "C" {

int a1tgg5() {
    static int ier;
    ier = 0;
    show_panel("PANEL8", &ier);
    gueror(&ier);
    return 0;
}

int a1tgg1() {
    static int ier;
    ier = 0;
    if (!show_panel("PANEL13", &ier) && !viewgen::write_text("SWI1_SEL", "UNPJ_SWI", host::dialogue::kName, &ier)) {
        const host::Name8 object("SWI1_SEL");
        hmkhlt(object.data(), &ier, object.size());
    }
    gueror(&ier);
    return 0;
}

int a1tgg0() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        int lock = 0;
        if (a10rlk(&viewgen::kModel, &view, &lock, &ier)) return;
        if (preset_switch("SWI1_LOC", lock == 0 ? "FREE_SWI" : "HARD_SWI", &ier)) return;
        show_panel("PANEL12", &ier);
    }();
    gueror(&ier);
    return 0;
}

}  // extern "C"
