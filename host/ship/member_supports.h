#pragma once
// What the structure application gives of a part's geometry: a member's trace curve and, for a
// twisted member, its two twist elements; a plate's faces by side. Both are declared answers (key: the
// member); each routine passes through the call journal under its name.
#include <cstddef>

extern "C" {

// A new copy of a member's trace curve under a code (the caller's): the curve the declared
// answer names in its first integer, or the first element it makes.
int gj7wpt(const int* model, const int* member, const int* code, int* curve, int* ier);
// The two twist elements of a twisted member, the second its base surface (the caller's).
int sh2ctwt(const int* model, const int* member, int* first, int* second, int* ier);
// The faces of a plate's solid split by side: two new stacks of face elements (declared, key: the
// part, its two lists), the caller's.
int gj7gmf(const int* model, const int* part, int* side1, int* side2, int* ier);

}  // extern "C"
