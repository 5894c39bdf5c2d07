// The directions a view is positioned by, from two selected lines: the data of the line the first
// selection built, and the viewing direction of the window of the second, refused when the host's
// vector test finds the second line in the wrong relation to the first.
#include <array>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/screen_windows.h"
#include "host/errors/errors.h"
#include "host/kernel/vector_routines.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::a1sapi;
using viewgen::kModel;

constexpr int kLinesRefused = 21024;
constexpr double kLineTolerance = 1e-5;
constexpr int kLineReals = 5;  // the reals of a line's data the steps read

// Whether the selection was made in a window, with that window: indicator, count and both flags.
int selection_window(int id, int* element, bool* in_window, int* window, int* ier) {
    *in_window = false;
    *window = 0;
    int second = 0;
    if (gmisel(&id, element, &second, ier)) return host::kFailed;
    if (second <= 0) return host::kOk;
    int count = 0;
    if (gmisee(&id, &count, ier)) return host::kFailed;
    if (count <= 0) return host::kOk;
    int flags[2] = {};
    if (gmiswn(&id, window, flags, ier)) return host::kFailed;
    *in_window = flags[0] == 1 && flags[1] == 1;
    return host::kOk;
}

// The reals of an element's data read with axis system 1 current, axis system 0 after.
int line_data_in_indication_axes(int elem, double* data, int* ier) {
    const int indication = 1, absolute = 0;
    if (gicaxm(&kModel, &indication, ier)) return host::kFailed;
    const int read = viewgen::read_reals(&kModel, &elem, kLineReals, data, ier);
    int quiet = 0;
    const int back = gicaxm(&kModel, &absolute, read ? &quiet : ier);
    return read || back ? host::kFailed : host::kOk;
}

// The window number a layout kind gives a window of the pick.
int window_of_layout(int kind, int w) {
    if ((kind == 1 || kind == 2) && w == 3) return 2;
    if (kind == 4 && w == 4) return 3;
    if (kind == 5 && w >= 3) return w - 1;
    return w;
}

}  // namespace

extern "C" {

int a1tgcs() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::look_up("PRM_LN1", &ier)) return;
        const int id = a1sapi().id;
        int element = 0, window = 0;
        bool in_window = false;
        if (selection_window(id, &element, &in_window, &window, &ier) || !in_window) return;
        const int one = 1;
        int line = 0;
        if (gmiseg(&id, &one, &one, &line, &ier)) return;
        std::array<double, kLineReals> data{};
        if (line_data_in_indication_axes(line, data.data(), &ier)) {
            viewgen::delete_quietly(line);
            return;
        }
        if (gieras(&kModel, &line, &ier)) {
            viewgen::delete_quietly(line);
            return;
        }
        viewgen::write_reals("PRM_SEL", data.data(), 3, &ier);
    }();
    if (ier > 0) gueror(&ier);
    return 0;
}

int a1tgcr() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::look_up("PRM_LN2", &ier)) return;
        const int id = a1sapi().id;
        int element = 0, window = 0;
        bool in_window = false;
        if (selection_window(id, &element, &in_window, &window, &ier)) return;
        std::array<double, kLineReals> second{};
        if (viewgen::read_reals(&kModel, &element, kLineReals, second.data(), &ier)) return;
        if (in_window) {
            int count = 0, kind = 0, current = 0, reserved = 0, kinds[4] = {};
            double centres[12], directions[12], ups[12], spare[12];
            const int indication = 1, absolute = 0;
            if (gicaxm(&kModel, &indication, &ier)) return;
            const int read =
                girscr(&kModel, &count, &kind, &current, kinds, &reserved, centres, directions, ups, spare, &ier);
            int quiet = 0;
            if (gicaxm(&kModel, &absolute, read ? &quiet : &ier) || read) return;
            const int w = window_of_layout(kind, window);
            if (w >= 1 && w <= 4 && (kinds[w - 1] == 1 || kinds[w - 1] == 2) &&
                viewgen::write_reals("PRM_SCR", &directions[3 * (w - 1)], 3, &ier))
                return;
        }
        if (viewgen::look_up("PRM_LN1", &ier)) return;
        const int first_id = a1sapi().id;
        int first_element = 0, first_second = 0;
        if (gmisel(&first_id, &first_element, &first_second, &ier)) return;
        std::array<double, kLineReals> first{};
        if (viewgen::read_reals(&kModel, &first_element, kLineReals, first.data(), &ier)) return;
        const int dim = 3;
        if (ynvovv(&dim, &first[2], &second[2], &kLineTolerance) == 1) ier = kLinesRefused;
    }();
    if (ier > 0) gueror(&ier);
    return 0;
}

}  // extern "C"
