#pragma once
// Distances between points and straight lines of the element store (our own analytic kernel).
#include <array>
#include <optional>

#include "host/model/model.h"

namespace host::kernel {

using Vec = std::array<double, 3>;
inline Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A point (both ends equal) or a segment of a line (a line that runs on is cut at its
// parameters, which the store keeps at the model's infinity length).
struct Segment {
    Vec a, b;
};
std::optional<Segment> segment_of(const model::Model& m, int elem);
// The closest points of two segments, the first on s, the second on t.
std::array<Vec, 2> closest_points(const Segment& s, const Segment& t);
// The least distance between two segments.
double distance(const Segment& s, const Segment& t);

}  // namespace host::kernel

extern "C" {
// The distance between two elements, each a point or a line; kWrongKind for another element.
int gsoioo(const int* n, const int* first, const int* second, double* distance, int* ier);
// Whether two elements (points or lines) touch: relation 1 when they come within the model's
// point tolerance, else 0; the same refusals as gsoioo.
int gsoiee(const int* n, const int* first, const int* second, int* relation, int* ier);
// Whether two points (three reals each) coincide within the model's point tolerance: same 1 or 0.
int sfgpts(const int* n, const double* p, const double* q, int* same, int* ier);
}
