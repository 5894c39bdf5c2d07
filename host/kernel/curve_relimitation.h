#pragma once
// Relimitation of a curve at a point (our own analytic kernel), and the host services the
// relimitation of contours reads: removing an element from a stack and the work-space state.

extern "C" {
// Relimits a line or polynomial curve of the current model in place at the foot of a point
// element, keeping the part on the side of the foot of a reference point element.
int gsmlmp(const int* n, const int* curve, const int* point, const int* reference, int* ier);
// Cuts a single curve (3) of a model at the foot of a point element into two new curves, the part
// before the point and the part after it.
int gscrcv(const int* n, const int* curve, const int* point, int* first, int* second, int* ier);
// Removes the first entry equal to an element from a stack of 4-byte entries (none: nothing);
// x is not read.
int egdpii(const int* element, const int* stack, int* x, int* ier);
// The state of a work space: a 1 for the master, 2 for a detail; b 1 when it cannot be changed
// (never here).
int giutws(const int* ws, int* a, int* b, int* ier);
}
