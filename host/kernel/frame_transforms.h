#pragma once
// Transformations of 12 values (the images of the three axes, then the translation: a point p
// goes to p[0] v[0..2] + p[1] v[3..5] + p[2] v[6..8] + v[9..11], as the placements of
// matrix_services.h), the transformation elements made from them, the model's current
// transformation, and the frames of a part that the solid modeller keeps (declared).
#include <array>

namespace host::kernel {

// The element type of a transformation: 12 reals, then its 72-character name.
inline constexpr int kTransformationType = 62;

// Applies a transformation to a point or, without the translation, to a direction.
std::array<double, 3> apply_point(const double* t, const double* p) noexcept;
std::array<double, 3> apply_direction(const double* t, const double* d) noexcept;

// Forgets the current transformation of every model.
void reset_transformations() noexcept;

}  // namespace host::kernel

extern "C" {

// The rotation (9 values) and translation from frame A to frame B, each frame three unit axes
// and an origin; the dimension must be 3.
int ynactt(const int* dimension, const double* axes_a, const double* origin_a, const double* axes_b,
           const double* origin_b, double* rotation, double* translation, int* ier);
// The rotation by an angle (radians) about the axis through a point along a direction: the
// linear part (9 values) and the translation. kBadValue for a direction of no length.
int ynawrt(const double* point, const double* direction, const double* angle, double* rotation,
           double* translation, int* ier);
// The current transformation of a model (0: none) and a further word (0).
int girctr(const int* n, int* transformation, int* extra, int* ier);
// Makes a transformation element (0: none) the model's current one.
int gicctr(const int* n, const int* transformation, const int* extra, int* ier);
// A transformation element of the current model from 12 values, with a 72-character name; it
// becomes the current transformation. The mode word is not read.
int giwtra(const int* n, const char* name, const int* mode, const double* values,
           int* transformation, int* ier, std::size_t name_len);
// Applies a transformation element to an element of the model in place (count 1, dimension 3,
// mode 0): points, lines, planes and planar surfaces; result is the element. kWrongKind for
// another element.
int gsegel(const int* n, const int* count, const int* dimension, const int* transformation,
           const int* element, const int* mode, int* extra, int* result, int* ier);
// The rotation about a line element by an angle in degrees, as a new transformation element (not
// made current); the word before it is given back 0. The two option words are not read.
int gstcla(const int* n, const int* axis, const double* degrees, const int* zero, int* unused, int* rotation,
           const int* option, int* ier);
// A copy of a curve (or any element gsegel moves) under a transformation, the caller's; nothing is
// left when the move is refused.
int gscgcv(const int* n, const int* curve, const int* transformation, int* copy, int* ier);
// The two frames of a part of the solid modeller (declared, key "part": 24 reals, frame A then
// frame B, each three axes and an origin, and optionally one integer: a, the part's type code);
// a is 0 when no integer is declared, b is 0. For a face or component element of a solid of the
// parametric store (parametric_solids.h) not declared so, a is its component's construction kind
// and the frames are zero.
int girscf(const int* n, const int* option, const int* part, int* a, int* b, double* frame_a,
           double* frame_b, int* ier);

// HM245: a copy of an element of the current model (by its reference) moved by 12 transformation
// values (rotation by columns, then translation); a composite curve is copied with its members.
// mode 1 is the only one known.
int dupfel(const int* ref, const double* transformation, const int* mode, int* copy, int* ier);
}  // extern "C"
