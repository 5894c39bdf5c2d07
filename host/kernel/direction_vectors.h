#pragma once
// Direction vectors taken from a picked line, and the hand-off of a pick's temporary element.

extern "C" {
// The direction vector of a line (element type 2): a line element 20 long along the line's unit
// direction, from the element point when it is not 0 (its first point in model space), else from
// the line's origin; its data carry the direction as the third to fifth reals.
int skslvc(const int* line, const int* point, int* vector, int* ier);
// Takes the reference of a temporary element made from a pick; the element must be live.
int mbushp(const int* ref, int* ier);
}  // extern "C"
