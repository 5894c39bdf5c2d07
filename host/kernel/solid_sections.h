#pragma once
// The solid modeller's services that sections of solids need: its working setting, the section of
// a polyhedral solid by a plane (our own analytic kernel), and the polyhedral meshes, booleans and
// result records of the modeller, which answer what a test declared (declared.h).
//
// A polyhedral solid (16 or 17, not a sphere) keeps solid_block's layout (blocks.h).
#include <cstddef>

inline constexpr int kNoSection = 3999;  // "NO INTERSECTION": the plane misses the solid
inline constexpr int kSolidsApart = 3554;  // the mesh and the solid do not meet
inline constexpr int kSegmentsOverlap = 4717;  // ynoall: parallel segments sharing a stretch

extern "C" {
// The modeller's working setting (0 until set).
int girbrp(const int* n, int* value, int* ier);
int gicbrp(const int* n, const int* value, int* ier);
// A temporary solid from a mesh element (18): declared.
int gcwsmp(const int* n, const int* element, int* solid, int* ier);
// The section of a polyhedral solid by a plane: a new stack holding one planar face (6) per closed
// loop of the section, on a plane of its own and bounded by lines of its own, then the lines of the
// section, one per crossed face of the solid. kNoSection when the plane misses the solid; other
// solids are declared.
int gbssac(const int* n, const int* solid, const int* plane, int* results, int* ier);
// Combines a mesh with a solid (declared); the first element made is hung on the solid (gircas 2).
int giwbop(const int* n, const int* kind, const int* mesh, const int* solid, int* ier);
// A temporary polyhedral element of a support with two tolerances (declared); name_len the name's.
int gbsexp(const int* n, const int* support, const double* tolerances, const char* name, int* temporary, int* ier,
           std::size_t name_len);
// The mesh element of a temporary polyhedral element (declared).
int gbstip(const int* n, const int* temporary, int* mesh, int* ier);
// The item numbers of a polyhedral result (declared integers) in a new 32-bit integer array from
// base (in host storage, as giali4 takes it): descriptor = its handle, index (first item at base(index + 1)) and count; freed by giares.
int sohise(const int* result, const void* base, int* descriptor, int* ier);
// Sorts n 32-bit integers from items(first) in increasing order (direction 1) or decreasing.
int sori4(int* items, const int* first, const int* n, const int* direction, int* work, const int* length);
// The record number and data block of an item of a result (declared integers: record, block).
int sorlsv(const int* reference, const int* item, int* x, int* record, int* block, int* ier);
// Two segments of dimension 3 (six reals each): d the squared distance of the second's ends from
// the first's line, a and b the parameters of the second's ends along the first, and code
// kSegmentsOverlap when they are parallel and share a stretch of positive length, else 0.
int ynoall(const int* dimension, const double* first, const double* second, double* d, double* a, double* b,
           int* code);
}
