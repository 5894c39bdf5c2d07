#pragma once
// Questions the drafting-view steps ask of other host applications: whether the sheet-metal
// application and its flat-pattern function are there, how many sheet-metal parts the drafting
// and drawing modules know, and the closing of the association service after a saved function.
#include <string_view>

extern "C" {

// True (1) when the sheet-metal application, and its flat-pattern function, are installed.
int ibaxshp();
int ibaxfmi();
// The sheet-metal parts the drafting module (A10SMQ) and the drawing module (A8TPRT) know of the
// model: answer gets their number, 0 when there are none.
int a10smq(const int* n, int* answer, int* ier);
int a8tprt(const int* n, int* answer, int* ier);
// The association service closes what a kept function changed (mode 1).
int g6ares(const int* mode, int* ier);

}  // extern "C"

namespace host::drafting {
// What the two applications answer for the session (none installed, no parts at start).
void set_sheet_metal(bool installed, bool flat_patterns, int drafting_parts, int drawing_parts);
}  // namespace host::drafting
