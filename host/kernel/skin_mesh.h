#pragma once
// The skin mesher and the fitting services of the skin-surface module: node sets of a skin's mesh,
// mesh point objects, and the fitting sequence that deforms a surface record.
//
// The mesher answers through a declared result (declared.h), key "skin mode": its integers are
// the boundary and the internal node counts, its reals X and Y, then the boundary nodes'
// coordinates, then the internal nodes'. The fitter's pole answer is declared for "YFOSAP" (key
// ""): its reals are the new poles in record order (per patch all x, then all y, then all z); an
// answer without reals keeps the poles. Both pass the journal and fault injection.
//
// Mesh point objects are elements of type 131 holding three reals; their identifier is the two
// words (element, 0).
#include <cstddef>

namespace host::kernel {
inline constexpr int kMeshPoint = 131;
}  // namespace host::kernel

extern "C" {
// Start of the mesher session; the mesher's start.
int ugsini(const int* value, int* ier);
int ysyoca(int* ier);
// The mesh value of an element's reference (its form).
int lectp0(const int* ref, int* value, int* ier);
// The mesh of a skin: two node sets, each in a new table of reals addressed from its coordinate
// reference, with its descriptor (table handle, index of the set's first real, 0, node count, 0).
int ysymsh(const int* skin, const int* mode, const int* request, const double* sag, const double* limit,
           const void* internal_ref, int* internal, const void* boundary_ref, int* boundary, double* x1,
           double* y1, double* x2, double* y2, double* y3, double* y4, int* ier);
// Mesh point objects: made from a point, removed, and where their coordinates lie in the data area.
int ypxbme(const int* kind, const int* mode, const double* x, const double* y, const double* z,
           const int* w1, const double* x1, const int* w2, const double* x2, const int* w3, const double* y1,
           int* identifier, int* ier);
int ypudel(const int* identifier, const int* mode, int* work, int* ier);
int ypuade(const int* identifier, const int* mode, int* position, int* ier);
// Points of a point element: their count, and the k-th.
int csthea(const int* elem, int* count, int* ier);
int cstnum(const int* elem, const int* k, double* point, int* ier);

// The fitting services over the DOC work tree (record tables of host/drafting/record_tables.h).
int yfirac(const void* record, const int* control, const double* reals, int* node, int* ier);
int yfdrac(const int* node, int* ier);
int yfdqcl(const int* node, int* ier);
int yfctdc(const void* record, const int* projections, const double* reals, int* value, const int* surface_node,
           int* ier);
int yffdse(const double* weights, const int* surface_node, const void* record, const int* projections,
           const double* reals, const int* control, int* ier);
using YfCallback = int (*)(int*);
int yfntbc(int* ier);
int yfosap(const int* surface_node, const void* adjusted, const int* control, const double* reals,
           YfCallback callback, double* poles, int* ier);
int yfmsud(const int* mode, const void* ranges, const double* poles, const int* value, void* record);
}  // extern "C"
