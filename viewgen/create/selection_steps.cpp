// Selection steps that turn what the user picked into the values the creation steps take: the
// section profile of the picked elements, the arrow direction reversed, and the filter or setup
// chosen copied into its choice variable, and the setup chosen given to the view of the plane.
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/record_tables.h"
#include "host/drafting/view_parameters.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

// Copies the integer of a chosen variable into its choice variable, when it holds one.
int copy_chosen_integer(const char* chosen, const char* choice, int* ier) {
    if (viewgen::has_value(chosen, ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 0) return host::kOk;
    if (viewgen::read_integer(chosen, ier)) return host::kFailed;
    return viewgen::write_integer(choice, viewgen::a1sapi().integer, ier);
}

// The setup picked in "JSETUP": its name shown in "LISETUPS", itself chosen in "JSETUPC", and the
// first view of the current plane given it; "JSETUP" emptied once taken.
int apply_chosen_setup(int* ier) {
    int bplane = 0, view = 0, end = 0;
    const int previous = 0, any_draft = 0;
    if (girbpl(&viewgen::kModel, &bplane, ier) ||
        gisvi1(&viewgen::kModel, &bplane, &any_draft, &previous, &view, &end, ier))
        return host::kFailed;
    if (viewgen::has_value("JSETUP", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 0) return host::kOk;
    const int chosen = viewgen::a1sapi().id;
    if (viewgen::read_integer("JSETUP", ier)) return host::kFailed;
    const int setup = viewgen::a1sapi().integer;
    char name[80];
    int len = 0;
    if (giride(&viewgen::kModel, &setup, &len, name, ier, sizeof name)) return host::kFailed;
    const host::Name8 list("LISETUPS");
    if (viewgen::write_text("LISETUPS", std::string_view(name, std::size_t(len < 0 ? 0 : len > 72 ? 72 : len)),
                            host::dialogue::kText, ier))
        return host::kFailed;
    const int shown = viewgen::a1sapi().id;
    if (hmkhlt(list.data(), ier, list.size()) || gmomdr(&shown, ier) || viewgen::look_up("JSETUPC", ier))
        return host::kFailed;
    const int choice = viewgen::a1sapi().id;
    if (gmosel(&choice, &setup, ier) || (end == 0 && g6aasu(&viewgen::kModel, &view, &setup, ier))) return host::kFailed;
    return gmoraz(&chosen, ier);
}

}  // namespace

extern "C" {

int a1tsv0() {
    static int ier;
    ier = 0;
    int table = 0;
    if (!viewgen::look_up("LIST_ELT", &ier)) {
        const int list = viewgen::a1sapi().id;
        a1sse0(&list, &table, &ier);
    }
    if (table != 0) {
        int own = 0;
        yutend(&table, &own);
    }
    return ier != 0 && gueror(&ier) ? 1 : 0;
}

int a1tsia() {
    static int ier;
    ier = 0;
    double arrow[2] = {0.0, 1.0};
    int found = 0;
    if (viewgen::read_reals("AROW_DIR", 2, arrow, &found, &ier) == 0) {
        const double reversed[2] = {-arrow[0], -arrow[1]};
        viewgen::write_reals("AROW_DIR", reversed, 2, &ier);
    }
    if (ier != 0) gueror(&ier);
    return 0;
}

int a1tl8u() {
    static int ier;
    ier = 0;
    if (copy_chosen_integer("JFILTER", "JFILTERC", &ier)) gueror(&ier);
    return 0;
}

int a1ts7u() {
    static int ier;
    ier = 0;
    if (apply_chosen_setup(&ier) && ier != 0) gueror(&ier);
    return 0;
}

int a1tl7u() {
    static int ier;
    ier = 0;
    if (copy_chosen_integer("JSETUP", "JSETUPC", &ier)) gueror(&ier);
    return 0;
}

}  // extern "C"
