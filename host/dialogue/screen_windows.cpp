// The screen's windows as the pick steps read them (see screen_windows.h).
#include "host/dialogue/screen_windows.h"

#include <algorithm>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

// Holds the session's one screen layout, which callers may change through the reference, and
// copies it out through `girscr` into the flat arrays its callers supply.
host::dialogue::ScreenLayout& host::dialogue::screen_layout() {
    static ScreenLayout layout;
    return layout;
}

extern "C" {

int girscr(const int* n, int* count, int* kind, int* current, int* window_kinds, int* reserved, double* centres,
           double* directions, double* ups, double* spare, int* ier) {
    *count = *kind = *current = *reserved = 0;
    // The outputs are zeroed before any check, so a failing call leaves no stale values; the
    // centres and `spare` keep these zeros on success too.
    std::fill_n(window_kinds, 4, 0);
    std::fill_n(centres, 12, 0.0);
    std::fill_n(directions, 12, 0.0);
    std::fill_n(ups, 12, 0.0);
    std::fill_n(spare, 12, 0.0);
    if (int e = host::journal::enter("GIRSCR")) return host::fail(ier, e);
    if (!host::model::model_arg(n, ier)) return host::kFailed;
    const host::dialogue::ScreenLayout& s = host::dialogue::screen_layout();
    *count = s.count;
    *kind = s.kind;
    *current = 1;
    for (std::size_t w = 0; w < 4; ++w) {
        window_kinds[w] = s.window_kinds[w];
        // Each window takes three consecutive reals: the third one (w = 2) fills indexes 6 to 8.
        std::copy(s.directions[w].begin(), s.directions[w].end(), directions + 3 * w);
        std::copy(s.ups[w].begin(), s.ups[w].end(), ups + 3 * w);
    }
    return host::succeed(ier);
}

}  // extern "C"
