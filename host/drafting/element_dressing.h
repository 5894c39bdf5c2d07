#pragma once
// The display attributes an element is dressed with in one view, the view's modification state,
// and the record copy a dressing dialogue keeps.

#include <cstddef>

extern "C" {

// The six attributes of an element in a view, in the order line type, thickness, colour,
// blinking, visibility, selectability; -1 for one the view does not set. A10MDA writes them (all
// six -1: the element is no longer dressed in the view).
int a10rda(const int* n, const int* view, const int* elem, int* line_type, int* thickness, int* colour,
           int* blinking, int* visibility, int* selectability, int* ier);
int a10mda(const int* n, const int* view, const int* elem, const int* line_type, const int* thickness,
           const int* colour, const int* blinking, const int* visibility, const int* selectability, int* ier);
// The modification state of a view's drafting record (mode "READ"; 0 when none was kept).
int a10mve(const int* n, const int* record, const char* mode, int* state, int* ier, std::size_t mode_len);
// Ends a record copy that A10EPR made for the record.
int a10dre(const int* n, const int* record, const int* copy, int* ier);
// An element shown blinking (1) or steady (0).
int gicbli(const int* n, const int* elem, const int* blinking, int* ier);
// Brings an element's graphics up to date after a change of its attributes (option 2).
int gbmvpa(const int* n, const int* elem, const int* option, int* ier);

}  // extern "C"
