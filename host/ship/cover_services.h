#pragma once
// The host services the covers and collars of holes call on: the explosion of a ditto (declared:
// the elements it makes and the correspondence of detail elements to them), the end points of an
// element and the parameter record of a reference (declared), the check of a placement matrix, the
// hand-over of a hole to the host's clean-up and the setting of a part's graphic representation
// (which gwrsgr then gives). Each passes through the call journal under its name.
#include <cstddef>

extern "C" {

// Explodes a space ditto: a new list of the elements made, and a list in which each element of
// the detail is followed by the element made from it (declared, key: the ditto).
int giwxdj(const int* model, const int* ditto, int* made, int* correspondence, int* ier);
// The two end points of an element (declared, key: the element; six reals).
int gwrext(const int* model, const int* element, const int* first, const int* second, double* start, double* end,
           int* ier);
// The parameter record of an element's reference (declared, key alone; the reals given, at most
// room of them, the rest 0).
int straps(const int* ref, const int* room, double* record, int* ier);
// Whether the axes of a placement (dimension 3: three axes then the origin) span space.
int ynaitt(const int* dimension, const double* placement, int* ier);
// Hands a hole to the host's clean-up once its covers and collars are on their own.
int sh2dcu(const int* model, const int* hole, int* ier);
// Makes an element the graphic representation of a part (the flag is not read).
int sh2sdag(const int* model, const int* part, const int* element, const int* flag, int* ier);
// The placement words of a cover or collar under a code (declared, key: the object and the code;
// two integers: a first word, then the inverted-side value). The work word is not read.
int sh2rpco(const int* model, const int* object, const int* code, int* work, int* first, int* inverted, int* ier);

}  // extern "C"

namespace host::ship {

inline constexpr int kSingularPlacement = 3231;
inline constexpr int kBadDimension = 3232;

}  // namespace host::ship
