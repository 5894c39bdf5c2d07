// After an element of the section list was chosen: the first starts the section profile, any
// other has the chosen solids cut and the section taken into the profile's display. After a
// choice in the clipping-profile list: a profile of one point is taken back, and the link drawn
// to it goes with its display.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/record_tables.h"
#include "host/drafting/sections.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/viewgen.h"

namespace {

// The section's tables and stacks of one call, freed when it ends.
struct SectionHandles {
    int table = 0, path = 0, points = 0, spatial = 0, flags = 0;
    ~SectionHandles() {
        int own = 0;
        if (table) yutend(&table, &own);
        // The path's end points are the caller's: a record that cannot be read is passed over.
        for (int done = 0, tries = 0; path != 0 && tries < 4 && viewgen::erase_path_ends(path, &done, &own); ++tries)
            ++done;
        guerjo();
        if (path) yutend(&path, &own);
        for (int* s : {&points, &spatial, &flags})
            if (*s) gusend(s, &own);
    }
};

// A pair of reals of a variable, or the default when it holds none.
int section_direction(const char* key, double x, double y, double* out, int* ier) {
    out[0] = x;
    out[1] = y;
    int found = 0;
    return viewgen::read_reals(key, 2, out, &found, ier);
}

void follow_section_choice(int* ier) {
    if (viewgen::has_value("LIST_ELT", ier) || viewgen::a1sapi().integer != 1) return;
    const int list = viewgen::a1sapi().id;
    int position = 0, rows = 0;
    if (gmiptr(&list, &position, &rows, ier) || gmoptr(&list, &position, ier) || gmoraz(&list, ier) ||
        gmomdr(&list, ier))
        return;
    if (position == 1) {
        const int start = 1, none = 0;
        const double no_arrows[4] = {};
        if (a1ssed(&start, &none, no_arrows, ier) || viewgen::raise_event("EVENEMT", ier) ||
            viewgen::reset_variable("REFERNCE", ier) || viewgen::has_value("NIVEAUX0", ier))
            return;
        if (viewgen::a1sapi().integer == 1) viewgen::reset_variable("NIVEAUX0", ier);
        return;
    }
    double reference[2], direction[2];
    viewgen::redraw_section_profile(list, reference, direction, ier);
}

// The clipping profile's list when it holds exactly one point: its id, else 0.
int single_point_profile(int* ier) {
    if (viewgen::has_value("PROF_LST", ier) || viewgen::a1sapi().integer != 1) return 0;
    return viewgen::a1sapi().id;
}

void take_back_single_point(int* ier) {
    const int list = single_point_profile(ier);
    if (!list) return;
    int position = 0, rows = 0, elem = 0, second = 0, type = 0, form = 0, code = 0;
    if (gmiptr(&list, &position, &rows, ier) || gmoptr(&list, &position, ier) ||
        gmisel(&list, &elem, &second, ier) || girtps(&viewgen::kModel, &elem, &type, &form, &code, ier))
        return;
    // A point the pick made goes with it.
    if (code == 1) viewgen::delete_quietly(elem);
    if (gmoraz(&list, ier) || (position == 1 && gmomdr(&list, ier))) return;
    const int edit = 2, kind = 1;
    a1sclp(&edit, &kind, &list, ier);
}

void redraw_single_point_profile(int* ier) {
    const int list = single_point_profile(ier);
    if (!list) return;
    const int edit = 2, kind = 3;
    a1sclp(&edit, &kind, &list, ier);
    // The element the link step highlighted; none is left alone.
    int& elem = viewgen::a1sapi().work[6];
    const int off = 0;
    if (*ier == 0 && elem != 0) giihlt(&viewgen::kModel, &elem, &off, ier);
}

}  // namespace

int viewgen::redraw_section_profile(int list, double* reference, double* direction, int* ier) {
    SectionHandles h;
    double arrow[2], c = 0, s = 0;
    if (a1sse0(&list, &h.table, ier) || section_direction("REFERNCE", 1, 0, reference, ier) ||
        section_direction("AROW_DIR", 0, 1, arrow, ier) || a1iuc1(&h.table, reference, &h.path, ier) ||
        a1iuc2(&h.path, reference, arrow, &h.points, &h.spatial, &h.flags, &c, &s, ier))
        return host::kFailed;
    direction[0] = c;
    direction[1] = s;
    const int take = 2;
    const double arrows[4] = {c, s, c, s};
    if (a1ssed(&take, &h.points, arrows, ier)) return host::kFailed;
    // The section's own points are temporary: the profile keeps what it drew from them.
    int size = 0, count = 0;
    if (gusinf(&h.points, &size, &count, ier)) return host::kFailed;
    for (int k = 1; k <= count; ++k) {
        int e = 0;
        if (!host::read_handle(h.points, k, &e, ier)) viewgen::delete_quietly(e);
        *ier = 0;
    }
    return host::kOk;
}

extern "C" {

int a1tns0() {
    static int ier;
    ier = 0;
    follow_section_choice(&ier);
    gueror(&ier);
    return 0;
}

int a1tnl0() {
    static int ier;
    ier = 0;
    take_back_single_point(&ier);
    gueror(&ier);
    return 0;
}

int a1tnlk() {
    static int ier;
    ier = 0;
    redraw_single_point_profile(&ier);
    gueror(&ier);
    return 0;
}

}  // extern "C"
