// Follow-up steps after the dialogue's events: the save state of the views switched and the
// current view's identification shown again, the current or new view shown (with its scale or
// rotation), the callout panel
// started and filled, the section definition's reference cleared, the temporary direction line given back,
// and the last level of a cut definition undone.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/manage/cut_path.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// The save-state switch after an event: the event raised, the switch value cleared to -1, then
// the routine that switches the save state.
void save_state_switch(int (*routine)(const int*, int*), int* ier) {
    const int one = 1;
    if (viewgen::raise_event("EVENT_C2", ier) || viewgen::write_integer("C0M_SWIT", -1, ier)) return;
    routine(&one, ier);
}

// The undo of a cut definition's level when the list holds exactly one element.
void undo_level(const char* list) {
    int ier = 0;
    if (viewgen::has_value(list, &ier) || viewgen::a1sapi().integer != 1) return;
    const int id = viewgen::a1sapi().id;
    a1snv7(&id, &ier);
}

// The single element a variable holds into element, emptying the variable; false when it holds
// none or not exactly one, or on a failure (failed then set).
bool take_single(const char* key, int* element, bool* failed, int* ier) {
    *failed = true;
    if (viewgen::has_value(key, ier)) return false;
    *failed = false;
    if (viewgen::a1sapi().integer != 1) return false;
    *failed = true;
    if (viewgen::read_integer(key, ier)) return false;
    *element = viewgen::a1sapi().integer;
    if (viewgen::reset_variable(key, ier)) return false;
    *failed = false;
    return true;
}

// The identification refreshed, then the current view (0) or the view just made (1) shown.
void show_view_after_event(int which, int* ier) {
    const int refresh = 2;
    if (!a1sg07(&refresh, ier)) a1sg20(&which, ier);
}

}  // namespace

extern "C" {

int a1tnvu() {
    static int ier;
    ier = 0;
    const int one = 1, two = 2;
    if (!a1sg21(&one, &ier)) a1sg07(&two, &ier);
    gueror(&ier);
    return 0;
}

int a1tng0() {
    static int ier;
    ier = 0;
    show_view_after_event(0, &ier);
    gueror(&ier);
    return 0;
}

int a1tng1() {
    static int ier;
    ier = 0;
    show_view_after_event(1, &ier);
    gueror(&ier);
    return 0;
}

int a1tnz0() {
    a1tng0();
    a1tiz0();
    return 0;
}

int a1tnr0() {
    a1tng0();
    a1tir0();
    return 0;
}

int a1tnc0() {
    static int ier;
    ier = 0;
    const int two = 2;
    if (!a1sic0(&two, &ier)) a1sg07(&two, &ier);
    gueror(&ier);
    return 0;
}

int a1tng2() {
    static int ier;
    ier = 0;
    save_state_switch(&a1sg21, &ier);
    gueror(&ier);
    return 0;
}

int a1tng3() {
    static int ier;
    ier = 0;
    save_state_switch(&a1sg23, &ier);
    gueror(&ier);
    return 0;
}

int a1tnvd() {
    static int ier;
    ier = 0;
    if (!viewgen::reset_variable("REFERNCE", &ier)) viewgen::reset_variable("AROW_DIR", &ier);
    return 0;
}

int a1tnva() {
    static int ier;
    ier = 0;
    int line = 0;
    bool failed = false;
    if (take_single("DROITEMP", &line, &failed, &ier)) {
        if (gieras(&kModel, &line, &ier)) return 0;
    } else if (failed) {
        return 0;
    }
    int previous = 0;
    if (!take_single("JELE_NON", &previous, &failed, &ier)) return 0;
    const int off = 0, on = 1;
    if (viewgen::write_integer("DROITEMP", previous, &ier) || giitns(&kModel, &previous, &off, &ier)) return 0;
    giihlt(&kModel, &previous, &on, &ier);
    return 0;
}

int a1tnv9() {
    undo_level("LIST_LND");
    return 0;
}

int a1tnv8() {
    undo_level("LIST_PTD");
    return 0;
}

int a1tnv7() {
    undo_level("LIST_IND");
    return 0;
}

// The callout panel filled again; its failure is the answer the dialogue program tests.
int a1tnc5() {
    static int ier;
    ier = 0;
    const int plane_case = 2;
    return a1siv9(&plane_case, &ier) ? 1 : 0;
}

}  // extern "C"
