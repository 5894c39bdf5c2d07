#pragma once
// Services that build a reference patch over a point cloud: its frame (through declared
// results, declared.h), the boundary curves of a skin, the plane of the frame limited to a
// rectangle and converted into a bicubic patch surface (5:2, patch_surfaces.h), and the kind of
// a surface.
//
// The conversion table (kPatchTableReals reals of `dynar`, 8-byte native reals): the 16 poles
// of the patch row by row (x, y, z each), then nine values: the degrees along u and v, the
// sample counts along u and v, the parameter ranges (umin, umax, vmin, vmax) and a 0.

inline constexpr int kPatchTableReals = 57;
inline constexpr int kPatchDegreeArray = 15;  // the degree-raising arrays are 15 x 15

extern "C" {
// The principal frame of count points (desc[0]; the points are three reals each, from points):
// three unit vectors into vectors (nine reals, row by row). Declared results, key "count".
int ynlalh(const int* mode, const int* desc, const double* points, const int* types, const int* flag,
           double* vectors, int* ier);
// The boundary curves of a skin (key "skin"): a new list of 4-byte composite curves.
int gsmisk(const int* n, const int* skin, int* list, int* ier);
// The two ends of a curve (its first and last points in model space).
int ysrxyz(const int* n, const int* curve, double* first, double* last, int* ier);
// A point in the frame of a 3 x 3 matrix of rows: out = frame x point.
int xptpln(const double* frame, const double* point, double* out);
// The unit vector product of a and b (a zero vector when they are parallel).
int parbis(const double* a, const double* b, double* out);
// The plane of nine reals from an origin and two axes (each made unit).
int giuvpl(const double* origin, const double* first, const double* second, double* plane, int* ier);
// A space plane element (type 4, form 1) of nine reals.
int defpl(const int* n, const double* plane, int* elem, int* ier);
// A planar surface (5:1) over the rectangle umin..umax x vmin..vmax of a plane element
// (limits four reals in that order).
int ysmtps(const int* n, const int* plane, const double* limits, int* surface, int* ier);
// The 16 poles of a planar surface record at data index `index` into the conversion table at
// base index `table` of `dynar`.
int pchbez(const int* index, const int* table, int* ier);
// Raises a patch's degrees (u, v) to at most 14 on two 15 x 15 arrays of one coordinate; cubic
// poles stay as they are.
int augdg2(const int* degree_u, const int* degree_v, double* poles, double* work, int* ier);
// The nine further values of the conversion table.
int calins(const int* table, int* ier);
// A patch surface element from the conversion table.
int defsur(const int* n, const int* table, int* surface, int* ier);
// The form of a surface element: 1 planar, 2 patches.
int vansp(const int* ref, int* kind, int* ier);
}  // extern "C"
