#pragma once
// The topological elements of a solid (type 36): a face, an edge between two faces, a primitive
// standing alone, or an object of components or of two operands. The data block holds the
// structure code and the surface kind (word 1), the two related elements (word 2: an edge's faces,
// an object's operands) and the component list (word 3 the count, one member a word after it).
#include <span>

#include "host/model/model.h"

namespace host::model {

inline constexpr int kSolidTopology = 36;
// Structure codes: a face or an object of components, an edge or an object of two operands, a
// primitive that stands alone.
inline constexpr int kFaceForm = -5, kEdgeForm = -3, kPrimitiveForm = -255;

struct SolidTopology {
    int form = kFaceForm, kind = 0;
    int first = 0, second = 0;
    std::span<const int> components;
};
// Makes a topological element; 0 or the host error.
int make_solid_topology(Model& m, const SolidTopology& t, int* elem);

}  // namespace host::model

extern "C" {

// The structure code and the surface kind of a topological element.
int girfst(const int* n, const int* elem, int* form, int* kind, int* ier);
// Its two related elements: an edge's faces, an object's operands (0 when it has none).
int girefs(const int* n, const int* elem, int* first, int* second, int* ier);
// Its components (option 2): a new host stack of 4-byte elements, empty when it has none.
int gircpr(const int* n, const int* elem, const int* option, int* list, int* ier);

}  // extern "C"
