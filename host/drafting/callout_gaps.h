#pragma once
// Gaps in the elements of a callout: the places between two limit points where the element is
// not drawn, kept with the element as the limits' coordinates.
extern "C" {

// Records a gap of a drafting element between two drafting points of the same plane (their
// coordinates are kept: the points may go afterwards).
int a10ccg(const int* n, const int* element, const int* first, const int* second, int* ier);
// Keeps the element's first count gaps; count 0 removes them all, a count below 0 is refused.
int a10mcg(const int* n, const int* element, const int* count, int* ier);
// The number of gaps of an element.
int a10rcg(const int* n, const int* element, int* count, int* ier);

}  // extern "C"
