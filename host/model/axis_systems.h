#pragma once
// Axis-system elements of a model (type 8): made, found, made current and read, with the element
// walks and look-ups the multi-model session reaches them by. Element references of this store are
// the element numbers, so a "graphic element" and an element number name the same element.
//
// The current axis element of a model is its ges word kCurrentAxis (0: the model's own axes). An
// axis element's data block is 12 reals: first, second and third axis vectors, then the origin.
#include <cstddef>

namespace host::model::ges {
inline constexpr std::size_t kCurrentAxis = 179;
}  // namespace host::model::ges

extern "C" {

// The current axis element of a model (0: its own axes); giccax makes a live axis element of the
// model, or with 0 its own axes, current (kNoSuchElement, kWrongKind otherwise).
int gircsa(const int* n, int* axis, int* ier);
int giccax(const int* n, const int* axis, int* ier);
// The model's absolute axis element: 0, its own axes.
int giraxs(const int* n, int* axis, int* ier);
// Creates an axis element from its origin and first two vectors; the third is their cross product,
// reversed for the indirect subtypes 2 and 3 (0 direct, 1 direct and fixed, 3 indirect and fixed).
// kBadValue for another subtype, a value that is not a number or vectors that span no plane;
// kOutsideDimension for an origin beyond the model dimension.
int gcwaxs(const int* n, const double* origin, const double* first, const double* second, const int* subtype,
           int* axis, int* ier);
// The first axis element of the current model whose 12 terms are those of matrix (vectors to 1e-9,
// the origin to the point tolerance); graphic 0 when there is none.
int rectrd2(const double* matrix, int* graphic, int* ier);
// The element of a graphic element of the current model. An erased element keeps its number, so
// giurec and numigr resolve it (kNoSuchElement, 1, only for a number never given out); giucnz
// and inuver take live elements only.
int giurec(const int* graphic, int* elem, int* ier);
// Element number and version (0) of a live graphic element, and the graphic element of a number in
// a workspace of the current model.
int inuver(const int* graphic, int* number, int* version);
int numigr(const int* workspace, const int* number, int* graphic, int* version);
// The next live element of a type after previous (0: the first) in the current model; 1 at the end.
int recest(const int* type, const int* previous, int* current);
// Type and subtype of a graphic element of the current model (both 0 and 1 when it is not live).
int lectyp(const int* graphic, int* type, int* subtype);
// Where a graphic element's data block starts in the current model's data area (counted from 1, as
// data_words takes it); 1 when it is not live.
int adrtrd(const int* graphic, int* address);
// Accepts the current step of the interaction.
int akkept();

}  // extern "C"
