#pragma once
// Areas bounded by a contour in the current view, and where a point of the view lies in one.
#include <cstddef>

extern "C" {

// The area bounded by the curves of a stack (4-byte handles), seen in the current view: a new
// drafting point at the first corner stands for it (erased like any element). The curves are
// followed as chords (sixteen to a piece that is not straight); tolerance is how near the
// boundary a point still counts as on it. kBadValue for fewer than three corners.
int j70xsha(const int* n, const int* curves, const double* tolerance, int* area, int* ier);
// Where a drafting point lies in an area made by j70xsha: position 1 inside, 2 on its boundary,
// 3 outside. kNoSuchElement for an element that stands for no area.
int gcdios(const int* n, const int* area, const int* point, int* position, int* ier);

}  // extern "C"

namespace host::drafting {

// Forgets the areas made (as a model leaves its slot, the elements standing for them go too).
void reset_contour_areas();

}  // namespace host::drafting
