#pragma once
// What the solid modeller tells of a solid's faces (declared), the base number of its element
// references, the faces' walk bracket, and the sort of rows of reals.
#include <cstddef>

extern "C" {

// The base number of a solid's element references (option 0): this store numbers references as
// elements, so 0; kWrongKind for an element that is no solid (17) or body.
int soinfr(const int* solid, const int* option, int* base, int* ier);
// The body of a solid of type 36 (declared, key "solid": the first integer); the work word is 0.
// For a component of the parametric store, named by one of its faces: the solid holding it and
// its node in that solid's tree.
int girbrn(const int* n, const int* solid, int* body, int* work, int* ier);
// The faces of a solid (selector 2; declared, key "solid": its first list), a new host stack.
int girfsu(const int* n, const int* solid, const int* selector, int* faces, int* ier);
// Opening and closing of a walk over the faces of a solid.
int autfon();
int autfof();
// Sorts count rows of `width` 64-bit reals in place by ascending value at the key position
// (1-based), rows of equal keys keeping their order; kBadValue for a key outside the row.
int gumsr8(double* table, const int* width, const int* count, const int* key, int* ier);

}  // extern "C"
