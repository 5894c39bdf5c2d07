#pragma once
// SKNSURFC, the skin-surface computation: a reference face or surface deformed so that it follows
// a skin's mesh nodes, the deformed surface created, and the result measured. Every argument is
// passed by reference, the code last; a routine gives true (1) on failure.
//
// Tables of the module live in `dynar` (host/kernel/patch_surfaces.h): a growable table descriptor
// is four integers (handle, base index, capacity, count), the base index counting the table's first
// element from `dynar` in elements of its kind.
#include <cstdint>

#include "host/kernel/skin_mesh.h"

namespace sknsurfc {

// A record of the projection table (64 bytes), as the host's fitter reads it.
using Projection = host::kernel::FitProjection;

// A record of the node table: a mesh point object's identifier and the node's kind.
struct NodeRecord {
    std::int32_t id[2];
    std::int32_t kind;
};
static_assert(sizeof(NodeRecord) == 12);

// The DOC work tree: root elements and surface-node elements.
namespace doc {
inline constexpr int kRootSurface = 1, kRootFitting = 2, kRootValue = 3, kRootElements = 3;
inline constexpr int kNodeElements = 21;
inline constexpr int kIndexTable = 4, kPoles = 7, kRanges = 8, kMatrixA = 9, kMatrixB = 10, kBlockStarts = 11;
inline constexpr int kIndexFirst = 15, kFitted = 17, kIndexCount = 18, kSurfaceDone = 19;
}  // namespace doc

// Codes of the module.
inline constexpr int kWrongElement = 27, kNoStorage = 36, kMeasureFailed = 4206, kFittingFailed = 4230,
                     kNoMeshRequest = 4231, kTooFewPoles = 4232, kNoSamples = 4712, kMeshFailed = 4812;

// Makes sure a growable table can take `more` elements of a kind (altes on `dynar`).
bool grow_table(int* desc, int kind, int more);

}  // namespace sknsurfc

extern "C" {
// ---- Entries ------------------------------------------------------------------------------------
int gcsska(const int* start, const int* skin, const int* request, const int* reference, const double* tolerances,
           double* weights, const int* mode, int* new_element, double* boundary_dev, double* internal_dev,
           double* positive_radius, double* negative_radius, int* listed, const double* listed_ref, int* listed_table,
           double* negative_dev, int* code);
int gcsski(const int* start, const int* skin, const int* request, const int* reference, const double* tolerances,
           double* weights, const int* mode, int* new_element, double* boundary_worst, double* boundary_dev,
           double* internal_worst, double* internal_dev, double* positive_radius, double* negative_radius, int* code);

// ---- Deformation and the DOC work tree -----------------------------------------------------------
int yfsdos(const double* weights, const int* element, const int* control, const double* reals,
           const sknsurfc::NodeRecord* nodes, const std::int32_t* points, int* new_element, const int* spare1,
           const int* spare2, int* code);
int yfsdoc(const double* weights, const void* adjusted, const double* reals, int* projections, const int* control,
           const int* last_step, int* tree, void* record, const int* spare1, const int* spare2, const int* spare3,
           const int* spare4, int* code);
int yfipts(const int* surface, const int* count, const sknsurfc::NodeRecord* nodes, int* projections, int* entries,
           int* code);
int yficst(const int* surface, const int* count, const std::int32_t* points, int* projections, int* entries,
           int* code);
int yfidsu(const void* record, const int* surface_node, int* code);
int yfadoc(int* tree, int* code);
int yfammc(int* surface_node, int* code);
int yfddoc(const int* tree, int* code);
int yfdmmc(const int* surface_node, int* code);

// ---- Analysis ------------------------------------------------------------------------------------
int yfanaa(const int* skin, const int* new_element, const double* boundary, const int* boundary_count,
           const double* internal, const int* internal_count, const double* boundary_tol, const double* internal_tol,
           double* boundary_dev, double* internal_dev, int* listed, double* first_listed, double* positive_radius,
           double* negative_radius, double* negative_dev, int* code);
int yfanas(const int* skin, const int* new_element, const double* boundary, const int* boundary_count,
           const double* internal, const int* internal_count, const double* boundary_tol, const double* internal_tol,
           double* boundary_worst, double* boundary_dev, double* internal_worst, double* internal_dev,
           double* positive_radius, double* negative_radius, int* code);
}  // extern "C"
