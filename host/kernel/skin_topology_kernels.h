#pragma once
// The skin-topology kernels the edge fillet orchestrates, answering through declared results
// (declared.h): the boundary entity of a skin, adjacency, boundary points with their radius,
// face marking, radius tables and radius laws.
#include <cstdint>

extern "C" {
// The boundary entity of an element to fillet on a skin element (key "element skin"): one
// declared integer.
int istqfa(const int* element, const int* skin, int* entity, int* ier);
// The adjacency list of an array of boundary identifiers (key: the identifiers): a new list of
// 4-byte identifiers.
int istadj(const int* count, const std::int32_t* ids, int* list, int* ier);
// The boundary point of a side for a designated point (its record's index in the data area):
// inputs a and b (integers), c and d (reals), the side's identifiers (key "a b / ids"). Declared
// integers: the topological face (0: none), the segment, the result kind, the temporary element
// (or made(1)); reals: the parameter and the radius.
int isfrpt(const int* a, const int* b, const double* c, const double* d, const int* record, const int* count,
           const std::int32_t* ids, int* face, int* segment, double* parameter, int* kind, int* temporary,
           double* radius, int* ier);
}
