#pragma once
// HULGMT, the structure geometry library of the ship-structure modules: its entry routines in the
// host calling convention (every argument by reference, the model first, element handles as
// 32-bit integers with 0 for none, ier last; the result is true on failure). Results are new
// elements of the current model owned by the caller; a given element is never changed, and the
// temporaries a routine makes are erased before it returns. Entries are grouped by topic.

extern "C" {

// ---- erasing and duplication
// Erases an element; with flag 1 also the geometry that hangs on it (by its type).
int sh2eras(const int* model, const int* element, const int* flag, int* ier);
// Erases every element of a host stack of 4-byte handles (0 = no stack), tolerating elements
// already gone, then frees the stack.
int sh2dpsw(const int* model, const int* stack, int* ier);
// A new element of the current model with the geometry of element, also of one in a passive model.
int sh2gdup(const int* model, const int* element, int* copy, int* ier);

}  // extern "C"
