#pragma once
// What the chain-walking and comparing routines of the library share: the ends of a curve read
// the way each of them reads them, nearest positions, and a neighbour search by distance.
#include <array>
#include <span>

namespace hulgmt::chains {

using Point = std::array<double, 3>;

// The element type of a composite curve.
inline constexpr int kCompositeType = 24;

double point_distance(const Point& a, const Point& b);

// Start and end points of a curve. A composite curve is read through a general curve made from
// it (gsctmp), which is pushed on the 4-byte stack `conversions` for the caller to erase.
int curve_ends(const int* model, int curve, int conversions, Point& start, Point& end, int* ier);

// The least distance between two curves and the position (segment, parameter) of the nearest
// point on the first.
int nearest_on_first(int first, int second, double* distance, int* index, double* parameter, int* ier);

// Erases every element listed on a 4-byte stack (the stack stays); should the host refuse them
// all at once, one by one with a scratch error. The first error stays in ier.
int erase_listed(const int* model, int stack, int* ier);

// The first curve of the stack other than `curve` whose start (+1) or, failing that, end (-1)
// lies closer than tolerance to the end of `curve` that the selector names (1 its end point,
// else its start point). Neighbour 0 and none 1 when there is none; the selector is rewritten
// only when one is found. The conversions made on the way are erased before it returns.
int neighbour_within(const int* model, int stack, int curve, double tolerance, int* selector,
                     int* neighbour, int* none, int* ier);

// The position (from 1) of an element in a host stack of 4-byte handles, 0 when it is not there.
int stack_position(int stack, int element, int* position, int* ier);

// Takes the chain's curves off the work stack (0: none) and makes one composite curve of their
// members in chain order (a composite curve gives its components, and goes on the disposal stack
// when one is given, 0: none); the new curve is pushed on *composites, which is made at the first
// one, and given in *made when asked for.
int close_chain(const int* model, std::span<const int> chain, int work, int disposal, int* composites, int* ier,
                int* made = nullptr);

}  // namespace hulgmt::chains
