// The steps of the actions panel and the view lists: availability of the choices, the pick in the
// view-kind list, the hand-over of the delete and move actions, and the steps that wrap the marker
// point and the save bracket for the dialogue program.
#include <cstdlib>
#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// Makes a choice available from its mode when the mode offers it.
int choice_from_mode(const char* mode, const char* choice, int* ier) {
    int state = 1;
    if (viewgen::state_of(mode, &state, ier)) return host::kFailed;
    if (state != 2) return host::kOk;
    return a1sg03(choice, ier, 8);
}

// The hand-over of an action to the caller of the sub-dialogue: "C0M_SWIT" -1 and the choice.
int hand_over_action(const int* swit, const int* vcre, const char* choice, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    a.kind = host::dialogue::kInteger;
    a.integer = -1;
    if (gmokey(swit, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
        return host::kFailed;
    const int len = 8;
    return gmokch(vcre, &a.position, &len, choice, ier, 8);
}

int step_reported(int* ier) {
    gueror(ier);
    return 0;
}

}  // namespace

extern "C" {

int a1tg02() {
    static int ier;
    ier = 0;
    choice_from_mode("VISOL_M0", "VISOL_C0", &ier);
    return step_reported(&ier);
}

int a1tg04() {
    static int ier;
    ier = 0;
    choice_from_mode("VLINK_M0", "VLINK_C0", &ier);
    return step_reported(&ier);
}

int a1tg11() {
    static int ier;
    ier = 0;
    if (!choice_from_mode("VPROS_M0", "VPROS_C0", &ier)) choice_from_mode("VDRES_M0", "VDRES_C0", &ier);
    return step_reported(&ier);
}

int a1tg03(const int* case_id) {
    static int ier;
    ier = 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    if (!gmikey(case_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text)) {
        const int kind = a.integer;
        a1sg12(&kind, &ier);
    }
    return step_reported(&ier);
}

int a1tg08() {
    static int ier;
    ier = 0;
    const int reset = 0;
    int count = 0;
    a1sg04(&reset, &count, &ier);
    return step_reported(&ier);
}

int a1tg06() {
    static int ier;
    ier = 0;
    [] {
        const int reset = 0;
        int count = 0;
        if (a1sg04(&reset, &count, &ier) || viewgen::read_text("VIEW_VLI", &ier)) return;
        const std::string digits(viewgen::a1sapi().text + 8, 4);
        if (gmoevt(&viewgen::a1sapi().id, &ier)) return;
        // "(I4)": blanks read as nothing, anything else as a number of up to four digits.
        viewgen::write_integer("VIEW_NUM", std::atoi(digits.c_str()), &ier);
    }();
    return step_reported(&ier);
}

int a1tg07() {
    static int ier;
    ier = 0;
    if (!viewgen::reset_variable("VIEW_VLI", &ier)) {
        const host::Name8 list("VIEW_VLI");
        hmkhlt(list.data(), &ier, list.size());
    }
    return step_reported(&ier);
}

int a1tg93(const int* swit, const int* vcre, const int* jele) {
    static int ier;
    ier = 0;
    if (hand_over_action(swit, vcre, "VDELE_C0", &ier)) return 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    a.kind = host::dialogue::kInteger;
    a.integer = -1;
    gmokey(jele, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text);
    return 0;
}

int a1tg94(const int* swit, const int* vcre, const int* list) {
    static int ier;
    ier = 0;
    if (hand_over_action(swit, vcre, "VMOVE_C0", &ier) || viewgen::read_text("VIEW_VLI", &ier)) return 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    gmokch(list, &a.position, &a.text_len, a.text, &ier, sizeof a.text);
    return 0;
}

int a1tg91() {
    static int ier;
    ier = 0;
    if (viewgen::has_value("JELE_NON", &ier) || viewgen::a1sapi().integer < 1) return 0;
    if (viewgen::read_integer("JELE_NON", &ier)) return 0;
    const int element = viewgen::a1sapi().integer;
    if (viewgen::reset_variable("JELE_NON", &ier)) return 0;
    gieras(&kModel, &element, &ier);
    return 0;
}

int a1tg98(const int* selection) {
    static int ier;
    ier = 0;
    int view = 0, second = 0;
    if (!gmisel(selection, &view, &second, &ier)) gicvie(&kModel, &view, &ier);
    return 0;
}

int a1tg95() {
    static int ier;
    ier = 0;
    giok(&kModel, &ier);
    return 0;
}

int a1tg19() {
    static int ier;
    const int renew = 1;
    a1sg07(&renew, &ier);
    return 0;
}

int a1tg22() {
    static int ier;
    const int add = 2;
    a1sg07(&add, &ier);
    return 0;
}

int a1tg97() {
    static int ier;
    const int open = 0;
    a1sg21(&open, &ier);
    return step_reported(&ier);
}

int a1tg00() {
    static int ier;
    const int open = 0;
    a1sg23(&open, &ier);
    return step_reported(&ier);
}

}  // extern "C"
