#pragma once
// The two host named areas of the plane being defined, big-endian as the host keeps them.
#include "host/endian.h"

namespace viewgen {

// "**VLKPL1": flip toggle, normal arrow, origin point, plane element, plane-in-use flag, the two
// axis arrows (0 when none).
struct PlaneWords {
    host::be_i32 flip, normal_arrow, origin_point, plane, in_use, first_arrow, second_arrow;
};
static_assert(sizeof(PlaneWords) == 28);

// "**VLKPL2": the normal arrow's vector and the plane's turn angle in degrees.
struct PlaneVector {
    host::be_f64 normal[3];
    host::be_f64 turn;
};
static_assert(sizeof(PlaneVector) == 32);

inline constexpr const char* kPlaneWordsArea = "**VLKPL1";
inline constexpr const char* kPlaneVectorArea = "**VLKPL2";

}  // namespace viewgen
