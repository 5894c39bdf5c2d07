#pragma once
// The reference of an element (giucn1) and the reversal of a curve's direction (mnpinv).

extern "C" {
// The reference of an element of the current model (this store's references are the element
// numbers); the three further words receive 0.
int giucn1(const int* elem, int* ref, int* a, int* b, int* c, int* ier);
// Reverses the direction of a line, circle, polynomial curve or composite curve of those by its
// reference: the same points, run from the other end (kWrongKind for another element).
int mnpinv(const int* ref, int* ier);
}
