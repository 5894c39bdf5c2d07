// Follow-up steps after the events of a view's definition: the construction lines drawn again,
// the panel left without confirming, and the state put back after the creation.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "viewgen/manage/cut_path.h"
#include "viewgen/viewgen.h"

extern "C" {

int a1tvv2() {
    static int ier;
    ier = 0;
    const int draw = 1;
    a1svv2(&draw, &ier);
    return 0;
}

int a1tnvb() {
    static int ier;
    ier = 0;
    if (!viewgen::raise_event("SORTIENO", &ier)) viewgen::write_integer("C0M_SWIT", -1, &ier);
    return 0;
}

int a1tnvp() {
    static int ier;
    ier = 0;
    [] {
        // The marker point is renewed, not added: the creation showed one already, which adding
        // would leave in the drawing with nothing to remove it.
        const int keep = 1, renew = 1, again = 3;
        if (a1sg21(&keep, &ier) || a1sg07(&renew, &ier) || viewgen::has_value("QUAD_NON", &ier)) return;
        viewgen::DialogueAccess& a = viewgen::a1sapi();
        if (a.integer == 1) {
            // The whole value goes back as it was: kind, integer, real and text.
            a.position = 1;
            if (gmikey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
                return;
            const viewgen::DialogueAccess saved = a;
            if (viewgen::look_up("QUADRANT", &ier)) return;
            const int id = a.id;
            if (gmokey(&id, &saved.position, &saved.kind, &saved.integer, &saved.real, &saved.text_len, saved.text,
                       &ier, sizeof saved.text))
                return;
        } else if (viewgen::reset_variable("QUADRANT", &ier)) {
            return;
        }
        a1svv2(&again, &ier);
    }();
    return 0;
}

}  // extern "C"
