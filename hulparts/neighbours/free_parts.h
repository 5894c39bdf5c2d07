#pragma once
// The routines of the free-part module as this module calls them: by name, through the binder.
#include <cstddef>

#include "host/binder/binder.h"

namespace hulparts::free_parts {

// The definition (origin, first and second axis) of the plane at an offset from a reference
// plane, with its family word.
inline const host::Bound<int(const int*, const char*, const double*, double*, int*, int*, std::size_t)> sh2rrfpn{
    "HULFREEP", "SH2RRFPN"};

}  // namespace hulparts::free_parts
