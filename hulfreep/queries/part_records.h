#pragma once
// The part-data record readers and the reference-name resolver of the structural parts module, as
// the structure queries call them: by name, through the binder.
#include <cstddef>

#include "host/binder/binder.h"

namespace hulfreep::records {

// The number of records of a type; the number of values of a field in the k-th record of a type;
// one occurrence of a field of the k-th record (kind 3 text, 1 real, 2 integer, 0 absent).
inline const host::Bound<int(const int*, const int*, const int*, int*, int*)> j70xnud{"HULPARTS", "J70XNUD"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, int*, int*)> j70xnco{
    "HULPARTS", "J70XNCO"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, int*, char*,
                             int*, double*, int*, int*, std::size_t)>
    j70xrea{"HULPARTS", "J70XREA"};
// A reference name to its kind code and the object it names (0 when none).
inline const host::Bound<int(const int*, const char*, int*, int*, int*, std::size_t)> j70rad0{"HULPARTS", "J70RAD0"};

}  // namespace hulfreep::records
