#pragma once
// Workspaces made from a picked element by the surface application (HM206's GCWK/GST family).
// What they hold lies in that application: this host answers them by declared results
// (host/kernel/declared.h), keyed on the integers passed.
extern "C" {

// A workspace made from an element with an option: the workspace element (0: none made), the
// count of what it holds and its kind. The caller erases the workspace (gieras).
int gcwksc(const int* n, const int* elem, const int* option, int* workspace, int* count, int* kind, int* ier);
// The direction a workspace gives: three reals.
int gstisf(const int* n, const int* workspace, double* direction, int* ier);

}  // extern "C"
