#pragma once
// Services on the supports of structure parts (planes, planar surfaces, faces and skins): a point
// and the normal of a support, surface evaluation with derivatives, parallel planes, the
// inversion of skins and surfaces, and the description records of surfaces (our own analytic
// kernel on the store's planar supports).

extern "C" {
// A point of a support of the current model (its element) and the unit normal there: a plane's
// or planar surface's origin, the centre of a planar face's boundary, a skin's first face (its
// orientation applied).
int cnpsin(const int* elem, double* point, double* normal, int* ier);
// A surface at a position (index u, u, index v, v) with derivatives up to an order (3): 21 values,
// the point, the first derivatives in u and v, the second in uu, uv and vv, then the unit normal.
// The second array is not used.
int gsoibp(const int* n, const int* surface, const int* index_u, const double* u, const int* index_v,
           const double* v, const int* order, double* values, double* second, int* ier);
// A new plane through a point element parallel to a plane.
int gspopo(const int* n, const int* point, const int* plane, int* result, int* ier);
// Reverses the orientation of every face of a skin of the current model.
int skwins(const int* skin, void* work, int* ier);
// Writes count 64-bit values into a description of an element reference: kind 2 its data block
// (count at most its length), kind 32 its isoparametric block (replaced); flag and work are not read.
int moddes(const int* ref, const int* kind, const int* count, const double* values, const int* flag, void* work,
           int* ier);
// The reversed description of a surface (by reference) in u: the plane record of a planar surface
// (origin moved to the far end of the first axis, the first axis negated).
int reosrf(const int* ref, double* values, int* count, int* ier);
// Refreshes the derived data of a surface after its description changed (nothing to do here).
int surdes(const int* ref, const int* mode, int* ier);
// The number of records attached to a surface (attached_records.h).
int lecnfi(const int* ref, int* count, int* ier);
// Prepares the host family context of an element reference.
int famile(const int* ref, int* ier);
// The patch count of a surface by reference: 1 for a planar surface, else the 16-bit count that
// begins its description.
int gspatc(const int* ref, int* count, int* ier);
}
