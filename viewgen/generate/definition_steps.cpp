// The dialogue's tests while a new view is defined (a feature switch, a declaration, whether the
// view list has a chosen row), the view chosen by name made current, the level of a section
// definition stepped on, and the creation choice handed back to the caller's panel.
#include <algorithm>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/generate/declarations.h"
#include "viewgen/viewgen.h"

namespace {

// Whether the auxiliary views' feature switch is active: 1, 0, or -1 when it cannot be asked.
int auxiliary_switch() {
    char name[16];
    host::pad(name, sizeof name);
    host::copy_out("VLK_AUXVIEW2_FR6", name, sizeof name);
    int active = 0, ier = 0;
    if (ravaro(name, &active, &ier, sizeof name)) return -1;
    return active == 1 ? 1 : 0;
}

// The current row of a list variable looked up by name (its id into *id), 0 for none.
int chosen_row(const char* key, int* id, int* ier) {
    if (viewgen::look_up(key, ier)) return -1;
    *id = viewgen::a1sapi().id;
    int position = 0, rows = 0;
    if (gmiptr(id, &position, &rows, ier)) return -1;
    return position;
}

// The text "VCREA_C0" and the chosen view kind's row handed back to the caller's variables.
int hand_back_creation(const int* vcre, const int* list, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    a.kind = host::dialogue::kName;
    a.text_len = 8;
    host::pad(a.text, sizeof a.text);
    host::copy_out("VCREA_C0", a.text, sizeof a.text);
    if (gmokey(vcre, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text) ||
        viewgen::read_text("VIEW_VLI", ier))
        return host::kFailed;
    a.position = 1;
    a.kind = host::dialogue::kName;
    return gmokey(list, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text);
}

}  // namespace

extern "C" {

int a1tgvo() { return auxiliary_switch() == 1 ? 0 : 1; }

int a1tgvn() { return auxiliary_switch() == 0 ? 0 : 1; }

int a1tgvf() {
    bool on = false;
    return viewgen::drawing_switch("VLKDRAW.AUXVIEW2.ISOM.FDTVIEWS", &on) && on ? 0 : 1;
}

int a1tgvc() {
    static int ier;
    ier = 0;
    int list = 0;
    const int row = chosen_row("LST1", &list, &ier);
    if (row < 0) return 1;
    if (row != 0) {
        if (viewgen::look_up("DEL_OK", &ier)) return 1;
        gmoevt(&viewgen::a1sapi().id, &ier);
    } else {
        if (viewgen::has_value("CMD2", &ier)) return 1;
        if (viewgen::a1sapi().integer > 0) gmoraz(&viewgen::a1sapi().id, &ier);
    }
    return ier > 0 ? gueror(&ier) : 0;
}

int a1tgvb() {
    static int ier;
    ier = 0;
    int list = 0, current = 0, row = -1;
    if (!viewgen::look_up("VAR_VIEW", &ier)) {
        current = viewgen::a1sapi().id;
        row = chosen_row("LST1", &list, &ier);
    }
    if (row < 0) {
        gueror(&ier);
        return 1;
    }
    if (row == 0) {
        gmomdr(&list, &ier);
        return 1;
    }
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    if (!gmoptr(&list, &row, &ier) && !gmikch(&list, &a.position, &a.text_len, a.text, &ier, sizeof a.text) &&
        !gmoraz(&list, &ier)) {
        const int one = 1, code = 30, len = std::clamp(a.text_len, 0, 80);
        int view = 0;
        if (!girad1(&one, &code, &len, a.text, &view, &ier, sizeof a.text)) {
            a.position = 1;
            a.kind = host::dialogue::kInteger;
            a.integer = view;
            gmokey(&current, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text);
        }
    }
    return ier > 0 ? gueror(&ier) : 0;
}

int a1tgv8(const int* level) {
    static int ier;
    ier = 0;
    int count = 0;
    if (gmiqva(level, &count, &ier)) return 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (count == 0) {
        a.kind = host::dialogue::kInteger;
        a.integer = 0;
    } else if (viewgen::read_value(level, 1, &ier)) {
        return 0;
    }
    a.position = 1;
    ++a.integer;
    gmokey(level, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text);
    return 0;
}

int a1tgv6(const int* swit, const int* vcre, const int* list, const int* jele) {
    static int ier;
    ier = 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    a.kind = host::dialogue::kInteger;
    a.integer = -1;
    if (gmokey(swit, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text) ||
        hand_back_creation(vcre, list, &ier) || viewgen::has_value("DROITEMP", &ier) || a.integer != 1 ||
        viewgen::read_integer("DROITEMP", &ier))
        return 0;
    a.position = 1;
    gmokey(jele, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text);
    return 0;
}

int a1tgv3(const int* swit, const int* view_case, const int* other_case, const int* vcre) {
    static int ier;
    ier = 0;
    if (viewgen::read_value(swit, 1, &ier) || viewgen::a1sapi().integer != -1 ||
        viewgen::read_value(view_case, 1, &ier))
        return 0;
    const int object = viewgen::a1sapi().integer;
    if (viewgen::read_value(other_case, 1, &ier)) return 0;
    const int action = viewgen::a1sapi().integer;
    // The choice-name builder indexes its tables by the two codes: codes outside them name no choice.
    if (object < 1 || object > 9 || action < 1 || action > 19) return 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    char name[8];
    if (a1sig1(&object, &action, name, &ier, sizeof name)) return 0;
    a.position = 1;
    a.kind = host::dialogue::kName;
    a.text_len = 8;
    host::pad(a.text, sizeof a.text);
    std::memcpy(a.text, name, sizeof name);
    gmokey(vcre, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text);
    return 0;
}

int a1tgv4(const int* swit, const int* vcre, const int* list) {
    static int ier;
    ier = 0;
    if (viewgen::read_value(swit, 1, &ier) || viewgen::a1sapi().integer != -1) return 0;
    hand_back_creation(vcre, list, &ier);
    return 0;
}

}  // extern "C"
