// Dialogue predicates: 0 lets the branch after the call run, 1 skips it.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services_applications.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "viewgen/viewgen.h"

namespace {

int predicate_failed(int* ier) {
    gueror(ier);
    return 1;
}

}  // namespace

extern "C" {

// The view in work is a drafting view with an identification text.
int a1tzt0() {
    static int ier;
    ier = 0;
    if (viewgen::read_integer("VAR_DRXE", &ier)) return predicate_failed(&ier);
    if (viewgen::a1sapi().integer != 2) return 1;
    if (viewgen::read_integer("VAR_VIEW", &ier)) return predicate_failed(&ier);
    const int view = viewgen::a1sapi().integer;
    int present = 0, shown[3] = {};
    if (a10rtx(&viewgen::kModel, &view, &present, shown, &ier)) return predicate_failed(&ier);
    return present != 0 ? 0 : 1;
}

// Ends the view-selection branch: until a view is sorted out, its event is raised again.
int a1tzp0() {
    static int ier;
    ier = 0;
    if (viewgen::has_value("VAR_SORT", &ier)) return 1;
    if (viewgen::a1sapi().integer == 1) return 1;
    const int id = viewgen::a1sapi().id;
    return gmoevt(&id, &ier) ? 1 : 0;
}

// The drafting module knows sheet-metal parts: the part is picked first.
int a1tzsm() {
    static int ier;
    ier = 0;
    int parts = 0;
    if (a10smq(&viewgen::kModel, &parts, &ier)) return 1;
    return parts != 0 ? 0 : 1;
}

// Only the drawing module knows sheet-metal parts: the view is placed at once for its current one.
int a1tzsa() {
    static int ier;
    ier = 0;
    int drawing = 0, drafting = 0;
    if (a8tprt(&viewgen::kModel, &drawing, &ier) || drawing == 0) return 1;
    int quiet = 0;
    if (a10smq(&viewgen::kModel, &drafting, &quiet)) return 0;
    return drafting == 0 ? 0 : 1;
}

}  // extern "C"
