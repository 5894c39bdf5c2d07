// Panel callbacks that undo what the dialogue showed when a panel or item is left: the marker
// point, the save bracket of the view function, the panels of the view functions, the construction
// lines, the view-kind list, the variables of a panel left, the highlights of callouts, texts
// and views, the frame outline, the update-views panel and the profiles shown.
#include <string>

#include "host/callconv.h"
#include "host/drafting/records.h"
#include "host/dialogue/fields.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/dialogue/detail_branch.h"
#include "viewgen/manage/cut_path.h"
#include "viewgen/manage/frame_outline.h"
#include "viewgen/params/callout_highlight.h"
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

// The view in work and the dialogue mode word.
int callback_view(int* view, int* drxe, int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    *view = viewgen::a1sapi().integer;
    if (viewgen::read_integer("VAR_DRXE", ier)) return host::kFailed;
    *drxe = viewgen::a1sapi().integer;
    return host::kOk;
}

int callout_highlight_off(int* ier) {
    int view = 0, drxe = 0;
    if (callback_view(&view, &drxe, ier)) return host::kFailed;
    if (drxe == 2) {
        int list = 0;
        if (a10rca(&viewgen::kModel, &view, &list, ier)) return host::kFailed;
        if (list != 0 && viewgen::set_callout_list_highlight(list, 0, ier)) return host::kFailed;
    }
    return hide_panel("PANEL9", ier);
}

int text_highlight_off(int* ier) {
    int view = 0, drxe = 0;
    if (callback_view(&view, &drxe, ier) || drxe != 2) return host::kFailed;
    int present = 0, shown[3] = {};
    if (a10rtx(&viewgen::kModel, &view, &present, shown, ier) || present == 0) return host::kFailed;
    int text = 0;
    const int off = 0;
    return a10stx(&viewgen::kModel, &view, &text, ier) || giihlt(&viewgen::kModel, &text, &off, ier);
}

int update_panel_left(int* ier) {
    if (hide_panel("PNLUS", ier)) return host::kFailed;
    viewgen::UserPanelTable& t = viewgen::a1usco();
    if (t.handle > 0) {
        if (detes(&t.handle, ier)) return host::kFailed;
        // Rows without their table would have the next choice free a table that is gone.
        t = {};
    }
    if (viewgen::look_up("LST_US", ier)) return host::kFailed;
    const int id = viewgen::a1sapi().id;
    int position = 0, rows = 0;
    if (gmiptr(&id, &position, &rows, ier)) return host::kFailed;
    return rows >= 1 ? gmoral(&id, ier) : host::kOk;
}

// Every view's highlight switched off; 0 when the walk went through.
int views_highlight_off(int* ier) {
    viewgen::ViewHandOver& h = viewgen::a1tdco();
    if (h.stack != 0) {
        if (gusend(&h.stack, ier)) return host::kFailed;
        h.stack = 0;
        h.count = 0;
    }
    const int zero = 0, mode = 0, off = 0;
    int previous = 0, view = 0, end = 0;
    for (;;) {
        if (gisvi1(&viewgen::kModel, &zero, &zero, &previous, &view, &end, ier)) return host::kFailed;
        if (end != 0) return host::kOk;
        // The highlight answers 0 and leaves its failure in the error word.
        if (a1tish(&mode, &view, &off, ier) || *ier != 0) return host::kFailed;
        previous = view;
    }
}

int switch_panel_left(int* ier) {
    const int clear = 0;
    if (hide_panel("PANEL13", ier) || a1sg06(&clear, ier)) return host::kFailed;
    if (viewgen::has_value("VAR_PILE", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 1) {
        const int id = viewgen::a1sapi().id;
        if (viewgen::read_integer("VAR_PILE", ier)) return host::kFailed;
        const int stack = viewgen::a1sapi().integer;
        if (gmoraz(&id, ier) || gusend(&stack, ier)) return host::kFailed;
    }
    return viewgen::reset_variable("VAR_SWSL", ier);
}

// A temporary element kept in a variable (with one value) is forgotten and erased.
int erase_kept_element(const char* key, int* ier) {
    if (viewgen::has_value(key, ier)) return host::kFailed;
    if (viewgen::a1sapi().integer != 1) return host::kOk;
    const int id = viewgen::a1sapi().id;
    if (viewgen::read_integer(key, ier)) return host::kFailed;
    const int elem = viewgen::a1sapi().integer;
    return gmoraz(&id, ier) || gieras(&viewgen::kModel, &elem, ier);
}

int temporary_line_left(int* ier) {
    if (viewgen::has_value("C0M_JELE", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 0 && erase_kept_element("DROITEMP", ier)) return host::kFailed;
    return erase_kept_element("JELE_NON", ier);
}

int section_profile_left(int* ier) {
    const int remove = 1, none = 0;
    const double no_arrows[4] = {};
    if (a1ssed(&remove, &none, no_arrows, ier)) return host::kFailed;
    if (viewgen::look_up("LIST_ELT", ier)) return host::kFailed;
    const int id = viewgen::a1sapi().id;
    return gmoral(&id, ier);
}

// The profile list's display removed; its id is kept for the list work, which runs also when
// the look-up failed (with the id of the last call).
int profile_list_id;

void remove_profile_display(int* ier) {
    const int remove = 1, kind = 1;
    if (viewgen::look_up("PROF_LST", ier)) return;
    profile_list_id = viewgen::a1sapi().id;
    a1sclp(&remove, &kind, &profile_list_id, ier);
}

// The profile list's rows taken off, their points deleted too when `delete_points`.
void take_profile_rows(bool delete_points, int* ier) {
    if (!viewgen::empty_profile_list(profile_list_id, delete_points, ier)) gmomdr(&profile_list_id, ier);
}

void report_profile_words(int display, int rows) {
    if (display > 0) gueror(&display);
    if (rows >= 1) gueror(&rows);
}

// The view's clipping flag cleared in its definition.
int clear_clipping_flag(int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    const int view = viewgen::a1sapi().integer;
    int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    if (girvie(&viewgen::kModel, &view, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, frame,
               &flag, ier))
        return host::kFailed;
    if (flag != 1) return host::kOk;
    flag = 0;
    return gicdvi(&viewgen::kModel, &view, &scale, &mirror, &angle, origin, frame, &flag, ier);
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

int a1tbvu() {
    static int ier;
    ier = 0;
    const int close = 2;
    a1sg21(&close, &ier);
    return 0;
}

int a1tbv9() {
    static int ier;
    ier = 0;
    if (callout_highlight_off(&ier) && ier != 0) gueror(&ier);
    return 0;
}

int a1tbv5() {
    static int ier;
    ier = 0;
    if (text_highlight_off(&ier) && ier != 0) gueror(&ier);
    return 0;
}

int a1tbf0() {
    viewgen::drop_frame_outline();
    return 0;
}

int a1tbus() {
    static int ier;
    ier = 0;
    update_panel_left(&ier);
    return 0;
}

int a1tbvd() {
    static int ier;
    ier = 0;
    // A failing walk ends only the walk: the panel is hidden all the same.
    views_highlight_off(&ier);
    int hidden = 0;
    if (hide_panel("PNL1", &hidden)) return 1;
    if (ier >= 1) return gueror(&ier) ? 1 : 0;
    return 0;
}

int a1tbv2() {
    static int ier;
    ier = 0;
    switch_panel_left(&ier);
    gueror(&ier);
    return 0;
}

int a1tbvs() {
    static int ier;
    ier = 0;
    const int empty = 1;
    if (!a1sbvs(&empty, &ier)) hide_panel("PANEL14", &ier);
    return 0;
}

int a1tbva() {
    static int ier;
    ier = 0;
    temporary_line_left(&ier);
    return 0;
}

int a1tbs0() {
    static int ier;
    ier = 0;
    section_profile_left(&ier);
    gueror(&ier);
    return 0;
}

int a1tbv8() {
    static int display, rows;
    display = rows = 0;
    remove_profile_display(&display);
    take_profile_rows(false, &rows);
    report_profile_words(display, rows);
    return 0;
}

int a1tbvm() {
    static int display, rows;
    display = rows = 0;
    if (!clear_clipping_flag(&display)) remove_profile_display(&display);
    take_profile_rows(true, &rows);
    int ignored = 0;
    if (!viewgen::has_value("MOD_RAD", &ignored) && viewgen::a1sapi().integer == 1)
        viewgen::reset_variable("MOD_RAD", &ignored);
    report_profile_words(display, rows);
    return 0;
}

}  // extern "C"
