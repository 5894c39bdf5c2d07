#pragma once
// Clipping solids of drafting views and the point classification against them (HM358 `gsoios`).
// A clipping solid is a convex polyhedral solid of the model (type 16): a box, or a half-space
// given by one face. A point is inside when it lies on the inner side of every face.
#include <array>
#include <cstddef>
#include <vector>

extern "C" {

// The position code of a point element relative to a solid: 0 outside, 1 inside, 2 on its
// boundary (within the model's point tolerance).
int gsoios(const int* model, const int* point, const int* solid, int* code, int* ier);

// The view's cut solid (what the view cuts away) and keep solid (what it keeps), 0 for none, made
// anew at each call; each may add temporary elements to the caller's list of 4-byte handles.
int rtprsol(const int* model, const int* view, const double* point1, const double* point2, int* elements,
            int* cutsolid, int* ier);
int rtbksol(const int* model, const int* view, int* elements, int* keepsolid, int* ier);
// Two points that span the listed objects (the third output is not used by the callers).
int idsimon(const int* model, const int* objects, double* point1, double* point2, double* point3, int* ier);

// A wire element through count points (three reals each); options and scratch are the host's
// and not read. The wire holds its points as the wire result below gives them: one chain.
int gcwslo(const int* model, const int* count, const double* points, const int* options, int* scratch, int* wire,
           int* ier);
// Replaces the wire by what remains of it against a solid: mode 2 what lies outside the solid,
// mode 3 what lies inside. A wire that lies wholly inside is left as it was and answered with
// kWireInside. What remains is written as the wire's values, 8-byte words V(1..n): V(1) the
// point count np and chain count nc (16-bit fields), the points from V(2), four spare words,
// then from V(3np + 6) the chains: a point count k and k point numbers in 16-bit fields, the next
// chain k/4 + 5 words further on.
int giwslp(const int* model, const int* mode, const int* count, const int* wire, const int* solid, int* ier);

// The halo element of a wire as seen along a direction: a band of the half-width on each side of
// its points (the tolerance and the mode word are the host's and not read).
int gcwpha(const int* model, const int* wire, const double* tolerance, const double* half_width,
           const double* direction, const int* mode, int* halo, int* ier);

}  // extern "C"

namespace host::extract {

inline constexpr int kWireInside = 3552;

// What a halo element holds; points empty when the element is not a halo.
struct Halo {
    double half_width = 0;
    std::array<double, 3> direction{};
    std::vector<std::array<double, 3>> points;
};
Halo halo_of(int model, int element);
inline constexpr int kNotASolid = 31920;  // I1 the element

// A box solid between two corners; a half-space: the side of the plane through origin that the
// outward normal points away from. Each gives the new element or 0 and the host error in ier.
int make_box_solid(int model, const std::array<double, 3>& low, const std::array<double, 3>& high, int* ier);
int make_half_space(int model, const std::array<double, 3>& origin, const std::array<double, 3>& normal, int* ier);

// How a view is clipped: a box between two corners, a half-space (origin and outward normal), or
// nothing.
struct ClipShape {
    enum Kind { kNone, kBox, kHalfSpace } kind = kNone;
    std::array<double, 3> a{}, b{};
};
void set_view_clipping(int view, ClipShape cut, ClipShape keep);
void reset_view_clipping();

}  // namespace host::extract
