#pragma once
// The skin-topology kernels the edge fillet orchestrates, answering through declared results
// (declared.h): the boundary entity of a skin, adjacency, boundary points with their radius,
// face marking, radius tables and radius laws.
#include <cstdint>

namespace host::kernel {
// The istfas mode that hands out the ten values of a face set.
inline constexpr int kSetTopology = 10;
}  // namespace host::kernel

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

// Face marking. istlar prepares the marking of a face (key "number"): two declared answers, -1 or
// 0 when the face is consumed. istfas (key "mode face"): mode 1 adds the skin that carries the face
// to the skin face lists of the block (declared integers: the closed flag, the face count, then an
// element, sense and signed topological number per face); another mode hands out the list of signed
// face numbers of the marking. Its declared code is the topology failure.
int istlar(const int* number, const int* element, int* first, int* second, int* ier);
int istfas(const int* mode, const int* face, std::int32_t* block, int* list, int* ier);
// The last topology error (key ""): its code (declared integer) and its faulty points, a new list
// of 24-byte points (three reals each, declared reals), at most capacity of them.
int isterr(int* code, int* points, int* ier, const int* capacity);
// Appends a law point (the face's place, the position on it, the radius) to a table (a new one
// when 0; the caller frees it with gusend): the number of points in it.
int istfst(const int* place, const double* position, const double* radius, int* count, int* table, int* ier);
// A radius law over the points of a table on a face (key "element sense closed /" then place:
// position:radius of each point as %g writes them): the law (declared integer).
int isgofv(const int* element, const int* sense, const int* closed, const int* table, int* law, int* ier);
// Releases a law (key "law"; only its code).
int isgdou(const int* law, int* ier);
// Hands a law to the fillet kernel with an option and the radius (key "law option radius", the
// radius as %g writes it): the radius of the law on the side the option names (declared real;
// none: the radius stays).
int sksero(const int* n, const int* law, const int* option, double* radius, int* ier);

// Starts the host topology (only its journal entry and fault injection here).
int istini(int* ier);
// Builds the topology of an element (key "element"): the block holds the topology object (a
// declared integer) and no skin yet, whatever it held before.
int istcha(const int* element, std::int32_t* block, int* ier);

// The topology of a face set (istfas mode host::kernel::kSetTopology, key "10 set"): its ten values (declared
// integers) into values, the first four read as the position of the set's face list, its number
// of entries and its two extremity entries (signed face numbers); a declared list is handed out.
// A constant radius law (key: the radius as %g writes it): the law (declared integer).
int isgofc(const double* radius, int* law, int* ier);
// The parameter of a position along an element (key "element position", the position as %g
// writes it): one declared real.
int sksepm(const int* n, const int* element, const double* position, double* parameter, int* ier);
}
