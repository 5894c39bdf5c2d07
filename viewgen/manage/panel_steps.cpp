// Steps that open a panel of the view functions and put its switch to the value it starts with,
// and the end of the tree table a dialogue variable holds.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/record_tables.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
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

int a1tgg4(const int* levels_id) {
    static int ier;
    ier = 0;
    auto& a = viewgen::a1sapi();
    a.position = 1;
    if (gmikey(levels_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
        return 0;
    const int levels = a.integer;
    if (viewgen::has_value("C0M_LAEC", &ier) || a.integer == 1 || levels != 2) return 0;
    if (viewgen::has_value("SWI1_CUT", &ier)) return 0;
    if (a.integer == 0 && viewgen::write_text("SWI1_CUT", "DROI_SWI", host::dialogue::kName, &ier)) return 0;
    if (viewgen::look_up("SWI1_CUT", &ier) || gmomdr(&a.id, &ier)) return 0;
    const int on = 1;
    for (const char* option : {"DROI_SWI", "ALIG_SWI"}) {
        const host::Name8 name(option);
        if (hmkavl(name.data(), &on, &ier, name.size())) return 0;
    }
    const host::Name8 cut("SWI1_CUT");
    if (hmkhlt(cut.data(), &ier, cut.size())) return 0;
    // The name panel may not be open: its hide is allowed to fail.
    int previous = 0, hide_ier = 0;
    const int quiet = 0, off = 0;
    gueact(&quiet, &previous);
    const host::Name8 names("PANEL21");
    if (hmkobv(names.data(), &off, &hide_ier, names.size())) guerjo();
    gueact(&previous, &previous);
    show_panel("PANEL14", &ier);
    return 0;
}

int a1tgf0() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        int words[3] = {};
        if (girdtl(&viewgen::kModel, &view, words, &ier)) return;
        a1sg34(&words[2], &ier);
    }();
    return 0;
}

int a1tgde(const int* table_id) {
    static int ier;
    ier = 0;
    auto& a = viewgen::a1sapi();
    a.position = 1;
    a.kind = host::dialogue::kInteger;
    // A value of another kind leaves the integer as it was: no handle then.
    a.integer = 0;
    a.real = 0;
    if (!gmikey(table_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, 1) &&
        a.integer != 0)
        yutend(&a.integer, &ier);
    gueror(&ier);
    return 0;
}

}  // extern "C"
