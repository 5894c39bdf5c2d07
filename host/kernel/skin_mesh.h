#pragma once
// The skin mesher and the fitting services of the skin-surface module: node sets of a skin's mesh,
// mesh point objects, and the fitting sequence that deforms a surface record.
//
// The mesher computes the mesh of a skin: each face's surface (its boundary curves not cut out)
// on a regular grid of every patch, the patch's sample counts (2 at least) in each direction;
// nodes that coincide within the model's point tolerance are one, and a node on an edge of a
// face's grid that no other face shares is a boundary node, every other node an internal one. X
// and Y are the sag and the limit given; a mesh of more nodes than the limit is refused.
// An answer declared (declared.h) for key "skin mode" is played instead: its integers are the
// boundary and the internal node counts, its reals X and Y, then the boundary nodes'
// coordinates, then the internal nodes'.
//
// The fitter computes the new poles of a reference of one patch: the least-squares fit of the
// patch to the projected points at the parameters of their feet on the reference, the deformation
// from the reference poles held back by the two weights (stretching: the squared differences of
// neighbouring poles' displacements; bending: their squared second differences). Points that lie
// on a surface the patch can take (a plane, a bilinear patch) are reproduced, to the weights'
// pull. A pole answer declared for "YFOSAP" (key "") is played instead: its reals are the new
// poles in record order (per patch all x, then all y, then all z); an answer without reals keeps
// the poles. Both pass the journal and fault injection.
//
// Mesh point objects are elements of type 131 holding three reals; their identifier is the two
// words (element, 0).
#include <cstddef>
#include <cstdint>

namespace host::kernel {
inline constexpr int kMeshPoint = 131;
inline constexpr int kNotComputed = 9479;  // T1 the routine, T2 what it does not compute

// A record of the projection table that the fitter reads (64 bytes): the point, its position in
// the entry list, its kind, and the patch, parameters and distance of its foot on the reference.
struct FitProjection {
    double point[3];
    std::int32_t entry;
    std::int32_t kind;  // 1 boundary node, 2 internal node, or a point-element item's kind
    std::int32_t patch[2];
    double params[2];
    double distance;
};
static_assert(sizeof(FitProjection) == 64 && offsetof(FitProjection, entry) == 24 &&
              offsetof(FitProjection, kind) == 28 && offsetof(FitProjection, patch) == 32 &&
              offsetof(FitProjection, params) == 40 && offsetof(FitProjection, distance) == 56);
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
