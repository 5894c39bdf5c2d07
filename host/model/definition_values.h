#pragma once
// Definition values of elements and the elements made from them again: lines, planes, circles and
// curves rebuilt from what girma2 reads, composite curves from their members, and duplicates of
// elements of any model slot in the current model.

extern "C" {
// The number of 64-bit definition values of an element and the values themselves (at most count):
// a line its 8 words (the two end parameters, the unit direction, the origin), a plane its 9, a
// circle its 15 (plane, centre, radius, start and end angle), a curve or drawing curve the slots of
// the record giwcrv and gidcrv take.
int girsi2(const int* n, const int* elem, int* count, int* ier);
int girma2(const int* n, const int* elem, const int* count, double* values, int* ier);
// A line and a plane from their definition values.
int giwln(const int* n, const double* values, int* elem, int* ier);
int giwpln(const int* n, const double* values, int* elem, int* ier);
// A composite curve of count member curves of the model.
int gcwccv(const int* n, const int* count, const int* members, int* elem, int* ier);
// The current model's temporary-element mode and axis indicator (1 when an axis system other
// than the model's own is current); third receives 0.
int girenv(int* temporary, int* axis, int* third, int* ier);
}

// The duplicator: copies an element of the model of a slot into the current model, with the
// elements it is made of (the members of a composite curve, the basis and boundary of a face, the
// faces of a skin). stack receives a new host stack of 4-byte pairs, each source element followed
// by its copy, the element's pair first. option 1 and 0 copy alike.
int gcwdup(const int* n, const int* elem, const int* option, int* stack, int* ier);
