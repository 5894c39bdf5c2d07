#pragma once
// Projections of curves onto planar supports along their normal (our own analytic kernel), and
// the situation of an element (its overlay and whether it is in the current set).
#include "host/model/model.h"

namespace host::model {
// The situation girele gives for an element: the overlay (0 the current one) and whether it is in
// the current set (1, as every element is unless set here); reset forgets them.
void set_element_situation(const Model& m, int elem, int overlay, int in_set);
void reset_element_situations() noexcept;
}  // namespace host::model

extern "C" {
// A line projected onto a plane (gslplp) or a planar surface (gscpls): a new line; work is not read.
int gslplp(const int* n, const int* line, const int* plane, int* projection, void* work, int* ier);
int gscpls(const int* n, const int* line, const int* surface, int* projection, void* work, int* ier);
// A curve (line, circle, conic or single curve) projected onto a plane or planar surface: a new
// single curve in result, status 1; its own error word in error (0). The limits, positions and
// the words after them are not read.
int gscpmb(const int* n, const int* curve, const int* support, const void* limits, const int* indices,
           const double* parameters, const int* one, const int* zero, void* work, int* result, int* status,
           int* error);
// The second way for a single curve onto a surface: as gscpmb.
int gscpcs(const int* n, const int* curve, const int* surface, int* result, int* status, int* error);
// A composite curve projected onto a skin whose faces lie in one plane: status 1, count 1 and a
// new stack holding the projected single curve; status 2 when it lies on the skin already (the
// curve itself is the projection, no stack). The two words after the skin are not read.
int gsmpmb1(const int* n, const int* curve, const int* skin, const int* a, const int* b, int* count, int* results,
            int* status, int* ier);
// The pieces of a curve's reference to rebuild, from three start values and three counts: none,
// as the store keeps no chains to rebuild from, unless a rebuild is declared (key "ref": the
// first start value, the three counts and the number of pieces).
int fr1vco(const int* ref, int* start1, int* start2, int* start3, int* count1, int* count2, int* count3,
           int* pieces, int* ier);
// The rebuilt pieces of a curve's reference (declared, key "ref": the count k, then the k piece
// references), written into pieces of `size` entries; the work array and the second array are
// not read. kBadValue when k exceeds the size.
int fr1rco(const int* ref, const int* work, const int* size, int* pieces, int* second, int* count, int* ier);
// The size n of a curve reference's rebuild work (selector 1): its data words here.
int prxmjo(const int* ref, const int* selector, int* size, int* ier);
}

// The situation of an element: its overlay and whether it is in the current set; a, c and e are 0.
int girele(const int* n, const int* elem, int* a, int* overlay, int* c, int* in_set, int* e, int* ier);
