// The view of a picked callout element, a view's treatment of a 3D element, and the announcement
// of a view to the visualisation.
#include "host/drafting/view_selection.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/view_records.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

using namespace host::model;

namespace {

// Finds the view whose callout holds a picked element, tells how a view treats a 3D element, and
// remembers what was last announced to the visualisation. The first two answers come entirely from
// the view record readers; both lean on one helper that searches a list for an element and frees
// it. The announcement part is separate: VEMSUP and VISEN2 write one process-wide state that
// belongs to no model, and only its shown element is read back here.
struct VisualisationState {
    std::array<int, 4> words{};
    int value = 0;
    int shown = 0;
};

VisualisationState& visualisation_state() {
    static VisualisationState v;
    return v;
}

// Whether a list read into a new host stack (0: none) holds the element; the stack is freed.
int selection_list_holds(int (*read)(const int*, const int*, int*, int*), const int* n, int view, int elem, bool* holds,
               int* ier) {
    *holds = false;
    int stack = 0;
    if (read(n, &view, &stack, ier)) return host::kFailed;
    if (stack == 0) return host::kOk;
    int size = 0, count = 0, failed = gusinf(&stack, &size, &count, ier);
    // Stack positions count from 1. The loop stops at the first match or failure, and a failed
    // size query skips it; each of these paths still reaches the release below.
    for (int i = 1; !failed && !*holds && i <= count; ++i) {
        int e = 0;
        failed = host::read_handle(stack, i, &e, ier);
        *holds = !failed && e == elem;
    }
    // The release reports into a word of its own, so it cannot overwrite the error a failed read
    // left in ier.
    int ignored = 0;
    gusend(&stack, &ignored);
    return failed;
}

// Whether the element is one of the two display points of the view's callout.
int callout_points_hold(const int* n, int view, int elem, bool* holds, int* ier) {
    *holds = false;
    int type = 0;
    if (a10rct(n, &view, &type, ier)) return host::kFailed;
    // A view without a callout has type 0 and is simply no match; asking for its further record
    // would turn the search into a failure.
    if (type < 1 || type > 4) return host::kOk;
    double reals[4];
    int points[2], word = 0;
    if ((type == 1 ? a10rcp : type == 3 ? a10rcd : a10rcs)(n, &view, reals, points, &word, ier)) return host::kFailed;
    *holds = points[0] == elem || points[1] == elem;
    return host::kOk;
}

}  // namespace

extern "C" {

int a10rcj(const int* n, const int* elem, int* view, int* ier) {
    *view = 0;
    if (int e = host::journal::enter("A10RCJ", std::to_string(*elem))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !element_arg(*m, *elem, ier)) return host::kFailed;
    for (int v = 0; (v = next_element(*m, v, kind::kView)) != 0;) {
        bool holds = false;
        // The points are read only when the list has no match. A failed read on one view ends the
        // whole search with view still 0, rather than passing on to the next.
        if (selection_list_holds(a10rca, n, v, *elem, &holds, ier) ||
            (!holds && callout_points_hold(n, v, *elem, &holds, ier)))
            return host::kFailed;
        if (holds) {
            *view = v;
            break;
        }
    }
    return host::succeed(ier);
}

int a10lcd(const int* n, const int* view, const int* source, int* first, int* second, int* ier) {
    *first = *second = 0;
    if (int e = host::journal::enter("A10LCD", std::to_string(*view))) return host::fail(ier, e);
    int drawn = 0;
    if (a10lsd(n, view, source, &drawn, ier)) return host::kFailed;
    if (drawn != 0) {
        *first = 1;
        int ignored = 0;
        gusend(&drawn, &ignored);
    }
    bool projection = false, cut = false, hidden = false;
    if (selection_list_holds(a10rsp, n, *view, *source, &projection, ier) || selection_list_holds(a10rss, n, *view, *source, &cut, ier) ||
        selection_list_holds(a10rsh, n, *view, *source, &hidden, ier))
        return host::kFailed;
    // Projection replaces the 1 set for a drawn element, and cut goes before hidden-line: an
    // element that is drawn and on all three lists gives 2 and 3.
    if (projection) *first = 2;
    *second = cut ? 3 : hidden ? 4 : 0;
    return host::succeed(ier);
}

int auxnum(const int* ref, int* number, int* ier) {
    *number = 0;
    if (int e = host::journal::enter("AUXNUM", std::to_string(*ref))) return host::fail(ier, e);
    *number = *ref;
    return host::succeed(ier);
}

int vemsup(const int* words, const int* value, int* ier) {
    if (int e = host::journal::enter("VEMSUP")) return host::fail(ier, e);
    std::copy(words, words + 4, visualisation_state().words.begin());
    visualisation_state().value = *value;
    return host::succeed(ier);
}

int visen2(const int* mode, const int* number, int* ier) {
    if (int e = host::journal::enter("VISEN2", std::to_string(*number))) return host::fail(ier, e);
    // Another mode is journalled and succeeds, but leaves the shown element as it was.
    if (*mode == 0) visualisation_state().shown = *number;
    return host::succeed(ier);
}

}  // extern "C"

namespace host::drafting {
int visualised_element() { return visualisation_state().shown; }
}  // namespace host::drafting
