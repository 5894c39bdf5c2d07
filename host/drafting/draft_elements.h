#pragma once
// Vector elements that the drafting-view module makes for display, drafting and space.

extern "C" {

// A vector element: an arrow from the drafting point `point` along `direction` (x, y), its head
// of the given type and link word kept with it. A zero or not finite direction is refused.
int gcdtve(const int* n, const int* link, const int* head, const int* point, const double* direction, int* elem,
           int* ier);

// A space vector element: a line from the space point `point` along `vector`; the two words say
// how it is drawn and are not kept.
int gcwtve(const int* n, const int* point, const double* vector, const int* style, const int* colour, int* elem,
           int* ier);

}  // extern "C"
