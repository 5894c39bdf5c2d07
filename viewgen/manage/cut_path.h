#pragma once
// The stepped cut path of a section cut: the points of the indicated elements, the path itself,
// its display in the pile of cuts and the undo of the last indication.

extern "C" {

// The point (x, y) of item `position` of the list variable `list` (an id).
int a1sgv0(const int* list, const int* position, double* point, int* ier);
// The path of "INFO_ELT" along ref (x, y); exit 1 leaves out the last item. points and flags get
// two new stacks of 4-byte entries, the caller's to free (and the point elements with them).
int a1sgv1(const double* ref, const int* exit, int* points, int* flags, int* ier);
// Redraws the pile of cuts from the ids of "SORTIE", "REFERNCE" and "AROW_DIR"; always 0.
int a1svv1(const int* sortie, const int* refernce, const int* arow_dir, int* ier);
// Undoes the last indication; list is the caller's own list variable (an id).
int a1snv7(const int* list, int* ier);
// The two 45-degree construction lines of the view of "VAR_VIEW", kept in "DROITEPP": mode 2
// removes them, 3 draws new ones leaving the old, any other mode removes and redraws.
int a1svv2(const int* mode, int* ier);

}  // extern "C"

extern "C" {

// Side 2 when the last item of the list lies ahead of the end of the cut path along
// "REFERNCE" (or abreast of it), else 1; the mode changes nothing.
int a1stv0(const int* list, const int* mode, int* side, int* ier);

}  // extern "C"
