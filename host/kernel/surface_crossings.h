#pragma once
// Projections onto the surfaces of the element store and crossings of curves with them (our own
// analytic kernel). The store keeps planar surfaces (5:1, nine reals: the origin, the first and
// the second axis); a surface of another form is refused with kSurfaceNotKept.
//
// A surface position is (index u, parameter u, index v, parameter v): the patch and the
// parameters in it. A planar surface is one patch (indexes 1) whose parameters are the
// coordinates along its two axes. Curves here are the points and lines of distances.h.
#include <cstddef>
#include <cstdint>

namespace host::kernel {

inline constexpr int kSurfaceNotKept = 9474;     // I1 the surface, I2 its type, I3 its form
inline constexpr int kNoSurfacePosition = 9475;  // I1 the result asked for
inline constexpr int kNoCrossing = 9476;         // I1 the curve

inline constexpr std::size_t kSurfaceDefinitionReals = 9;

// Holds a surface position in a model for gucsur, as a projection or a crossing leaves it.
void hold_surface_position(std::uint64_t serial, double u, double v);

}  // namespace host::kernel

extern "C" {
// The definition of a surface: its nine reals.
int gsdisf(const int* n, const int* surface, double* definition, int* ier);
// The foot on a surface of an end of an element (side 1 its start, 2 its end; a point is both):
// a new point. Its surface position is held for gucsur until the next projection, which
// forgets it first, so that a failed one leaves none.
int gsopos(const int* n, const int* element, const int* surface, const int* side, int* foot,
           int* ier);
// The surface position of the last projection onto a surface in the current model (result 1,
// the only one held).
int gucsur(const int* result, int* index_u, double* u, int* index_v, double* v, int* ier);
// The plane that touches a face at a surface position: through the face's point there, on the
// face's two axes (the face's first nine reals, its frame at that position in this store); a
// new plane. A face without a frame is refused with kWrongKind.
int gspisf(const int* n, const int* face, const int* index_u, const double* u, const int* index_v,
           const double* v, int* plane, int* ier);
// The crossing of a curve with the surface of a definition, searched from an end of the curve
// (position 1 its start, 2 its end) and a surface position: a new point on the surface, or
// kNoCrossing. A line's carrier meets a plane once, wherever the search starts; a line lying in
// the plane crosses it at the end the search starts from.
int gsctis(const int* n, const int* curve, const double* definition, const int* position,
           const int* index_u, const double* u, const int* index_v, const double* v, int* crossing,
           int* ier);
// The foot of a point on a line or a curve of spans, between the curve's ends: a new point.
int gsopoc(const int* n, const int* point, const int* curve, int* foot, int* ier);
}
