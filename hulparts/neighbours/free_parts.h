#pragma once
// The routines of the free-part module as this module calls them: by name, through the binder.
#include <cstddef>

#include "host/binder/binder.h"

namespace hulparts::free_parts {

// The plane at an offset from a reference plane as its element matrix (the x, then the y, then
// the z of the origin and the two axes), with its family word.
inline const host::Bound<int(const int*, const char*, const double*, double*, int*, int*, std::size_t)> sh2rrfpn{
    "HULFREEP", "SH2RRFPN"};
// The elements made for a definition's limit entries, in pile order: a new stack of handles.
inline const host::Bound<int(const int*, const int*, const int*, int*, int*)> sh2xrct{"HULFREEP", "SH2XRCT"};
// Whether some segment of a part's contour was drawn from a sketch (never fails).
inline const host::Bound<int(const int*)> sh2tskt2{"HULFREEP", "SH2TSKT2"};
// The elements of a part's graphic representation (a new stack and its count; the class is read
// from the part when blank).
inline const host::Bound<int(const int*, const int*, char*, int*, int*, int*, std::size_t)> f2rgrr{"HULFREEP",
                                                                                                   "F2RGRR"};

}  // namespace hulparts::free_parts

namespace hulparts::neighbours {

// The two ends of a pillar: doubler 1 with its class, doubler 2 with its class, support 1 and 2.
inline const host::Bound<int(const int*, const int*, const char*, int*, char*, int*, char*, int*, int*, int*,
                             std::size_t, std::size_t, std::size_t)>
    gj7rpiex{"HULFREEP", "GJ7RPIEX"};
// The pillar of an element and, when there is one, its two doublers.
inline const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> gj7pldb{"HULFREEP", "GJ7PLDB"};
// Mode 1 records the models of the elements of a stack; mode 2 rebuilds the stack from the record.
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2mele{"HULFREEP", "SH2MELE"};
// The same over a list of element stacks: mode 1 makes a new list of records from the list of
// element stacks, mode 2 a new list of element stacks from the list of records; each new list
// holds new stacks, the caller's.
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2mpele{"HULFREEP", "SH2MPELE"};
// The elements of a part's graphic representation (class blank: the part's own) on a new stack,
// 0 when none, with their count.
inline const host::Bound<int(const int*, const int*, char*, int*, int*, int*, std::size_t)> f2rgrr{
    "HULFREEP", "F2RGRR"};
// Whether some key-1 entry of a record holds a detail name (never fails).
inline const host::Bound<int(const int*, const int*)> sh2tskt{"HULFREEP", "SH2TSKT"};

}  // namespace hulparts::neighbours
