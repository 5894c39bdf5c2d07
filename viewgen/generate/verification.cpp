// The verification of a section cut once its definition has reached its second level, and the
// temporary line of an auxiliary view's direction picked by the user.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/manage/cut_path.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// The line from the view's reference point along the picked direction element, highlighted, and
// the line it replaces handed to "JELE_NON".
void direction_line(const int* selection, int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return;
    const int view = viewgen::a1sapi().integer, absolute = 0;
    int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    if (gicaxm(&kModel, &absolute, ier) || girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale,
                                                  &mirror, &angle, origin, frame, &flag, ier))
        return;
    double reference[6] = {};
    if (viewgen::read_reals(&kModel, &axis, 6, reference, ier)) return;
    int picked = 0, second = 0;
    if (gmisel(selection, &picked, &second, ier)) return;
    double direction[2] = {};
    if (viewgen::read_reals(&kModel, &picked, 2, direction, ier)) return;
    const double from[2] = {reference[4], reference[5]};
    const double to[2] = {from[0] + direction[0], from[1] + direction[1]};
    const int free_end = 0, on = 1;
    int line = 0;
    if (gcdln(&kModel, from, &free_end, to, &free_end, &line, ier) || giihlt(&kModel, &line, &on, ier)) return;
    if (viewgen::has_value("DROITEMP", ier)) return;
    if (viewgen::a1sapi().integer == 1) {
        if (viewgen::read_integer("DROITEMP", ier)) return;
        const int previous = viewgen::a1sapi().integer;
        if (viewgen::write_integer("JELE_NON", previous, ier) || giitns(&kModel, &previous, &on, ier)) return;
    }
    viewgen::write_integer("DROITEMP", line, ier);
}

}  // namespace

extern "C" {

int a1tvv1(const int* level, const int* sortie, const int* reference, const int* arrow) {
    static int ier;
    ier = 0;
    if (viewgen::read_value(level, 1, &ier) || viewgen::a1sapi().integer < 2) return 0;
    a1svv1(sortie, reference, arrow, &ier);
    return 0;
}

int a1tvv0(const int* selection) {
    static int ier;
    ier = 0;
    direction_line(selection, &ier);
    return 0;
}

}  // extern "C"
