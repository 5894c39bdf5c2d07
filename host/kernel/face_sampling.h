#pragma once
// The surface-analysis services of the skin simplification: the analysis context, the sampling of
// a face's surface and the principal curvatures at a sample, the frame of the current axis system,
// and the small list and array services its steps use.
//
// A face's samples (yszrvi) are records of eight reals in a table placed in host storage (record
// tables, host/drafting/record_tables.h; yuttab gives its base in `dynar`): the point, the unit
// normal (Su x Sv), and the parameters (u, v). A patch surface is sampled patch by patch with the
// sample counts of its patch headers, its parameters running over [0, NU] x [0, NV] (patch i covers
// [i - 1, i]); a planar surface on a 3 x 3 grid of [0, 1] x [0, 1].
#include <cstddef>

namespace host::kernel {
inline constexpr std::size_t kSampleReals = 8;
// Surface kinds that gstisf2 gives: a plane-like (planar) surface, a general one.
inline constexpr int kPlanarSurfaceKind = 10, kGeneralSurfaceKind = 0;
}  // namespace host::kernel

extern "C" {
// The current axis system's scale (the length of its first axis) and number (1.0 and 0 while the
// absolute one is current).
int lectdc(double* scale, double* axis, int* ier);
// A direction of the axis system `axis` in absolute coordinates: its components along the
// system's three axes, each of unit length (the absolute system, 0: unchanged). kNoSuchElement or
// kWrongKind for a number that is no axis system of the current model.
int fmat61(const double* direction, const double* axis, double* out, int* ier);
// The analysis context: opened, its sampling mode, closed.
int ysyvin(const int* mode, int* ier);
int ysyosh(const int* mode, int* ier);
int ysyvou(int* ier);
// The number of elements of a host list.
int accpil(const int* list, int* count, int* ier);
// The kind of a surface element: kPlanarSurfaceKind or kGeneralSurfaceKind.
int gstisf2(const int* surface, int* kind, int* ier);
// The samples of a face's surface: a new table (see above) and its sample count. The descriptor
// is (1, face, visualisation, 1); the further values are the sampler's mode, sag and limit.
int yszrvi(const int* face, const int* one, const int* descriptor, const int* mode, const double* sag,
           const double* limit, int* table, int* count, int* ier);
// The principal curvatures (k1 >= k2) of a surface at sample parameters (u, v) as yszrvi gives
// them, signed against the normal Su x Sv.
int ysicbp(const int* surface, const double* u, const double* v, double* k1, double* k2, int* ier);
}  // extern "C"
