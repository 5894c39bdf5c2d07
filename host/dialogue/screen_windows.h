#pragma once
// The windows of the screen the user picks in: the layout kind, and for each of up to four
// windows its kind (1 and 2: views of the model along a direction, others: no such view) and
// its viewing direction. A selection records the window it was made in (GMISWN).
#include <array>

namespace host::dialogue {

struct ScreenLayout {
    int kind = 1;   // layout kind
    int count = 1;  // windows shown
    std::array<int, 4> window_kinds{1, 0, 0, 0};
    std::array<std::array<double, 3>, 4> directions{{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
    std::array<std::array<double, 3>, 4> ups{{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}};
};
// The layout of this session's screen; one window looking down z until changed.
ScreenLayout& screen_layout();

}  // namespace host::dialogue

extern "C" {

// The screen layout (model n must be loaded): the window count, the layout kind, the current
// window (1), the kinds of the four windows, 0, then four arrays of four entries of three reals:
// the windows' centres (0 here), viewing directions, up directions, and a fourth of zeros.
int girscr(const int* n, int* count, int* kind, int* current, int* window_kinds, int* reserved, double* centres,
           double* directions, double* ups, double* spare, int* ier);

}  // extern "C"
