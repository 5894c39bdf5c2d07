// After a process switch was chosen for picked elements of a view: the elements shown in the
// state the switch gives them, the panel's switch field put back to the dialogue's value, and
// the switches stored and shown again.
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/skins.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

std::string_view switch_choice(int code) {
    static const char* const kChoices[5] = {"UNPJ_SWI", "REPJ_SWI", "UNCU_SWI", "RECU_SWI", "HLR_SWI"};
    return code >= 1 && code <= 5 ? kChoices[code - 1] : "NHR_SWI";
}

void follow_switch(int* ier) {
    const int one = 1, two = 2, off = 0;
    if (a1sg21(&one, ier) || viewgen::read_integer("VAR_SWSL", ier)) return;
    const int chosen = viewgen::a1sapi().integer;
    if (viewgen::read_integer("VAR_PILE", ier)) return;
    const int pile = viewgen::a1sapi().integer;
    int size = 0, count = 0;
    if (gusinf(&pile, &size, &count, ier)) return;
    for (int k = 1; k <= count; ++k) {
        int e = 0;
        if (host::read_handle(pile, k, &e, ier)) return;
        // Elements not projected or not cut again are shown apart; the others plainly.
        if (chosen == 1 || chosen == 3 ? giitnp(&kModel, &e, &off, ier) : giihlt(&kModel, &e, &off, ier)) return;
    }
    if (viewgen::read_integer("SWSL_NON", ier)) return;
    const int shown = viewgen::a1sapi().integer;
    if (shown == chosen) {
        if (a1sg09(ier)) return;
    } else {
        // A choice name is written at its full eight characters, blank-padded.
        const host::Name8 field("SWI1_SEL"), object(switch_choice(shown));
        if (viewgen::write_text("SWI1_SEL", std::string_view(object.data(), object.size()), host::dialogue::kName,
                                ier) ||
            gmomdr(&viewgen::a1sapi().id, ier) || hmkhlt(field.data(), ier, field.size()) ||
            hmkavl(object.data(), &one, ier, object.size()) || viewgen::write_integer("VAR_SWSL", shown, ier))
            return;
    }
    if (!a1sg06(&one, ier)) a1sg07(&two, ier);
}

}  // namespace

extern "C" {

int a1tnv2() {
    static int ier;
    ier = 0;
    follow_switch(&ier);
    gueror(&ier);
    return 0;
}

}  // extern "C"
