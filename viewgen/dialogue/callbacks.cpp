// Panel callbacks that undo what the dialogue showed when a panel or item is left: the marker
// point, the save bracket of the view function, the panels of the view functions, the construction
// lines, the view-kind list and the variables of a panel left.
#include <string>

#include "host/callconv.h"
#include "host/drafting/records.h"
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

int hide_panel(const char* name, int* ier) {
    const host::Name8 panel(name);
    const int hide = 0;
    return hmkobv(panel.data(), &hide, ier, panel.size());
}

// A variable that holds exactly one value is reset; one with none or several is left.
int empty_one(const char* key, bool mark, int* ier) {
    if (viewgen::has_value(key, ier)) return host::kFailed;
    if (viewgen::a1sapi().integer != 1) return host::kOk;
    const int id = viewgen::a1sapi().id;
    if (gmoraz(&id, ier)) return host::kFailed;
    return mark ? gmomdr(&id, ier) : host::kOk;
}

int view_kind_left(int* ier) {
    const int count_mode = 1;
    int count = 0;
    if (a1sg04(&count_mode, &count, ier) || count != 0) return host::kFailed;
    if (viewgen::has_value("VIEW_VLI", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer != 1) return host::kOk;
    const int id = viewgen::a1sapi().id;
    const host::Name8 list("VIEW_VLI");
    return gmoraz(&id, ier) || gmomdr(&id, ier) || hmkhlt(list.data(), ier, list.size());
}

// The separator the user gave becomes the drafting standard's, which identification texts use.
int store_separator(int* ier) {
    if (viewgen::has_value("CSEPAR", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer < 1) return host::kOk;
    if (viewgen::read_text("CSEPAR", ier)) return host::kFailed;
    const std::string text(viewgen::a1sapi().text, sizeof viewgen::a1sapi().text);
    if (viewgen::read_integer("NSEPAR", ier)) return host::kFailed;
    const int number = viewgen::a1sapi().integer;
    return a10mst(&viewgen::kModel, "CSEPAR  ", text.data(), ier, 8, text.size()) ||
           a10mst(&viewgen::kModel, "NSEPAR  ", &number, ier, 8, 4);
}

}  // namespace

extern "C" {

int a1tbv1() {
    static int ier;
    ier = 0;
    view_kind_left(&ier);
    gueror(&ier);
    return 0;
}

int a1tbvi() {
    static int ier;
    ier = 0;
    if (!hide_panel("PANEL21", &ier)) store_separator(&ier);
    if (ier != 0) {
        gueror(&ier);
        return 1;
    }
    return 0;
}

int a1tbv0() {
    static int ier;
    ier = 0;
    hide_panel("PANEL12", &ier);
    gueror(&ier);
    return 0;
}

int a1tbv7() {
    static int ier;
    ier = 0;
    hide_panel("PANEL16", &ier);
    return 0;
}

int a1tbvp() {
    static int ier;
    ier = 0;
    empty_one("QUADRANT", false, &ier);
    return 0;
}

int a1tb94() {
    static int ier;
    ier = 0;
    empty_one("VIEW_VLI", true, &ier);
    return 0;
}

int a1tbcr() {
    static int ier;
    ier = 0;
    if (empty_one("PRM_SCR", false, &ier) && ier != 0) gueror(&ier);
    return 0;
}

int a1tbcs() {
    static int ier;
    ier = 0;
    if (empty_one("PRM_SEL", false, &ier) && ier != 0) gueror(&ier);
    return 0;
}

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
    hide_panel("PANEL8", &ier);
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
