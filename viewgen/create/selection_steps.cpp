// Selection steps that turn what the user picked into the values the creation steps take: the
// section profile of the picked elements, the arrow direction reversed, and the filter or setup
// chosen copied into its choice variable.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/record_tables.h"
#include "host/errors/errors.h"
#include "viewgen/viewgen.h"

namespace {

// Copies the integer of a chosen variable into its choice variable, when it holds one.
int copy_chosen_integer(const char* chosen, const char* choice, int* ier) {
    if (viewgen::has_value(chosen, ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 0) return host::kOk;
    if (viewgen::read_integer(chosen, ier)) return host::kFailed;
    return viewgen::write_integer(choice, viewgen::a1sapi().integer, ier);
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

int a1tl7u() {
    static int ier;
    ier = 0;
    if (copy_chosen_integer("JSETUP", "JSETUPC", &ier)) gueror(&ier);
    return 0;
}

}  // extern "C"
