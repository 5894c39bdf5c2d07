#pragma once
// The elements of a view's callout highlighted, as the callout steps show a callout they read
// or changed.

namespace viewgen {

// Highlights each element of the host list (A10RCA's) in order and frees the list, also after a
// failure; a failing release is the failure when nothing failed before it.
int highlight_callout_list(int list, int* ier);
// The same with the highlight switched on (1) or off (0).
int set_callout_list_highlight(int list, int flag, int* ier);

}  // namespace viewgen
