#pragma once
// Drafting construction services of the profiles the drafting-view module draws and measures:
// middles, circles and segments of drafting points, lines at an angle, the crossing of two
// drafting lines, and squared distances. Points, lines and
// circles are made on the current background plane, temporary while the model's temporary mode
// says so.

extern "C" {

// The middle of two drafting points made a new drafting point, which replaces the second in its
// slot (the second point itself stays). The real and the option are not used. kCoincident for
// points that coincide.
int gdoooo(const int* n, const int* first, int* second, const double* real, const int* option, int* ier);
// A drafting circle about a drafting point through another one; kCoincident when they coincide.
int gcdci2(const int* n, const int* centre, const int* through, int* circle, int* ier);
// An unbounded drafting line through a drafting point at an angle in degrees.
int gdlsan(const int* n, const int* point, const double* angle, int* line, int* ier);
// The crossing of two drafting lines: count 1 and a new host list (4-byte elements, the caller's
// to free) holding the drafting point made there; count 0 and list 0 for parallel lines or
// lines that do not reach each other.
int gsoxm2(const int* n, const int* a, const int* b, int* count, int* list, int* ier);
// The squared distance of two points of dimension 2 or 3 (any other dimension gives 0).
int cadis(const int* dim, const double* a, const double* b, double* squared);

}  // extern "C"

namespace host::drafting {
// Two points that coincide where a profile needs them apart.
inline constexpr int kCoincident = 5347;
}  // namespace host::drafting
