#pragma once
// Lengthening of lines and prolongation of curves at one end, in place in their definition
// blocks (our own analytic kernel). End 1 is the start, end 2 the end.

extern "C" {
// Lengthens the line of a reference by amount at an end; block is the index of its definition
// block in the data area, as adres1 gives it (kBadValue for another index, amount or end).
int extln(const int* ref, const int* block, const double* amount, const int* end, int* ier);
// Prolongs the curve (3) or circle (20) of a reference by length along its own course at an end:
// a polynomial piece is continued beyond its range, a circle's arc is widened. limits and block
// are the indices of its limits and definition blocks (both the data block here); the two options
// are not read.
int extcrv(const int* ref, const int* limits, const int* block, const int* option1, const double* length,
           const int* end, const int* option2, int* ier);
// Tells the host that a line's definition was changed (nothing to bring up to date here).
int ystlni(const int* line, int* x, int* ier);
}
