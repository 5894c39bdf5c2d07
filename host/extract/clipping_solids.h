#pragma once
// Clipping solids of drafting views and the point classification against them (HM358 `gsoios`).
// A clipping solid is a convex polyhedral solid of the model (type 16): a box, or a half-space
// given by one face. A point is inside when it lies on the inner side of every face.
#include <array>
#include <cstddef>

extern "C" {

// The position code of a point element relative to a solid: 0 outside, 1 inside, 2 on its
// boundary (within the model's point tolerance).
int gsoios(const int* model, const int* point, const int* solid, int* code, int* ier);

}  // extern "C"

namespace host::extract {

inline constexpr int kNotASolid = 31920;  // I1 the element

// A box solid between two corners; a half-space: the side of the plane through origin that the
// outward normal points away from. Each gives the new element or 0 and the host error in ier.
int make_box_solid(int model, const std::array<double, 3>& low, const std::array<double, 3>& high, int* ier);
int make_half_space(int model, const std::array<double, 3>& origin, const std::array<double, 3>& normal, int* ier);

}  // namespace host::extract
