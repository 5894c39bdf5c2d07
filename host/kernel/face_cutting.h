#pragma once
// Faces and skins cut out of supports by closed contours: the face of a plane inside a box, the
// boundary curves of a support, one curve made of several, the deviation of two curves, and the
// trimming of a skin by a closed curve (declared).

extern "C" {
// A new face of a plane of the current model (origin, U, V) inside a box (xmin, xmax, ymin, ymax,
// zmin, zmax): the polygon where the plane crosses the box, its sides lines carried by the plane.
int klupln(const int* plane, const double* box, int* face, int* ier);
// The boundary curves of a support as new elements on a new host stack of 4-byte entries: for a
// face one single curve (3) around its boundary loop; for a surface or skin the declared answer
// (key "support").
int gsfgbd(const int* n, const int* support, int* list, int* ier);
// One new single curve (3) running through the n curves one after the other; it does not refer
// to them, so they may be erased.
int gscccv(const int* n, const int* count, const int* curves, int* curve, int* ier);
// How far two curves of the current model lie apart along their whole length: the largest
// distance from a point of either to the other.
int wsdagw(const int* n, const int* first, const int* second, double* distance, double* x, double* y, int* ier);
// Removes the element of a reference from the current model.
int mbueff(const int* ref, int* ier);
// Trims a skin by a closed curve (declared, key "skin curve"): a new host stack of the kept faces
// (the answer's list), the total count of faces (its first integer) and an operator element for
// soxeff (its second integer, 0 for none). The four options and base are not read.
int tobtbc3(const int* zero, const int* skin, const int* o1, const int* o2, const int* o3, const int* curve,
            int* op, int* base, int* kept, int* total, int* ier);
}
