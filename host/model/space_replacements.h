#pragma once
// Dittos made to place another space detail, with the same placement.
extern "C" {

// One ditto (1 failed, ier set). The mode, scale, list and merge attribute are the dialogue's;
// the placement stays as it is.
int d3trp1(const int* detail, const int* mode, const double* scale, const int* ditto, const int* list,
           const int* count, const int* merge, int* ier);
// The dittos of a host stack: 0 done, 1 failed (ier set), 2 nothing done (a ditto of the stack is
// gone). Every one or none.
int d3trpl(const int* detail, const int* mode, const double* scale, const int* dittos, const int* list,
           const int* count, const int* merge, int* ier);
// The number of entries of a host stack.
int infpil(const int* stack, int* count, int* ier);

}  // extern "C"
