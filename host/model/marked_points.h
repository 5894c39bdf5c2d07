#pragma once
// Point elements made from coordinates by the skin tools.

extern "C" {
// A point element at xyz; the kind (13 a face end point, 12 a faulty point) is the caller's and
// goes into the journal key only.
int gcwtpt(const int* n, const int* kind, const double* xyz, int* point, int* ier);
}
