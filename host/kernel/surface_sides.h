#pragma once
// The sides of patch surfaces (5:2, patch_surfaces.h) as the boundary-edge services see them, and
// the host scratch area `utilit` that their callers fill.
//
// A surface is addressed by the data index of its record (adrsur). A side is an iso line of the
// record: direction 0 (constant first parameter) or 1 (constant second parameter), the index of
// the patch column or row whose boundary it is (1 to NU or NV, the record's first two 16-bit
// fields), and the boundary of that patch, at parameter 0 or 1. Its curve, in a caller's array of
// 8-byte reals: per patch along the side, the count of its boundary poles, then the poles (x, y, z
// each), the patches in the order of the other parameter. Its descriptor, six 32-bit integers:
// the place of the curve (1-based item of the array), its length in items, the count of pieces,
// the direction, the index and the parameter.
//
// `utilit` (bytes): the coincidence tolerance (double at 0); the corner tables, 8 first indices
// then 8 second indices (int32 from 8); the results from 72: the two side codes (int32 at 72 and
// 76), crossed, opposite and the third logical (one byte each at 80, 81, 82), the direction (int32
// at 84), the two sides' curves in the caller's array: their place, length and table handle (int32
// at 88, 92, 96).
#include <cstddef>
#include <cstdint>
#include <span>

namespace host::kernel {

inline constexpr std::size_t kUtilitBytes = 512;
std::span<unsigned char> utilit() noexcept;
namespace utilit_at {
inline constexpr std::size_t kTolerance = 0, kFirstIndices = 8, kSecondIndices = 40, kSideCodes = 72,
                             kCrossed = 80, kOpposite = 81, kThird = 82, kDirection = 84, kCurvesPlace = 88,
                             kCurvesLength = 92, kCurvesHandle = 96;
}  // namespace utilit_at
inline constexpr int kDescriptorInts = 6;
inline constexpr int kSideCurveKind = 0;  // mnpext: a side curve in a caller's array

}  // namespace host::kernel

extern "C" {
// The four corners (12 reals) of the surface record at data index `position`: (0, 0), (0, 1),
// (1, 1), (1, 0) in the two parameters.
int surext(const int* position, double* corners, int* ier);
// The length in items of the curve of a side.
int loniso(const int* position, const int* direction, const int* index, const int* parameter, int* length,
           int* ier);
// Writes the curve of a side into the caller's array from base at item `place`, fills its
// descriptor and tells whether the side is degenerate (its poles all within 1e-9 of each other,
// relative to the surface's size). Gives the error code (0 for none) as its result too.
int perif(const int* position, const int* direction, const int* index, const int* parameter, const void* base,
          const int* place, int* descriptor, int* degenerate, int* ier);
// 0 when two side curves of the array are not the same curve within the tolerance, 1 when they
// run the same way, 2 when they run opposite ways.
int comcrv(const void* base, const int* first, const int* second, const double* tolerance, int* same, int* ier);
// The extremity points (6 reals) of a curve: kind kSideCurveKind, data the array's base and
// descriptor a side curve's; kind 247, data and descriptor the blocks 2 and 3 of a stored curve,
// which are only checked. 1 when they cannot be computed.
int mnpext(const int* kind, const void* data, const void* descriptor, const int* a, const int* b, double* ends,
           int* ier);
}
