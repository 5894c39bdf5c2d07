#pragma once
// Intersections of planar supports (planes, planar surfaces, planar faces and skins of them) and
// the small services around faces and their edges (our own analytic kernel). A plane or planar
// surface is unbounded; a face is bounded by the polygon of its boundary curves. Two supports meet
// in pieces of the line where their carriers meet: the parts of it inside every face involved,
// each a new bounded line (an unbounded line, running on both ways, where no face bounds it).
#include <vector>

#include "host/kernel/curve_forms.h"

namespace host::kernel {

// The polygon of a planar face's boundary curves, each curve's points in the direction that
// continues the previous one; false for a face that is not planar or not bounded by curves.
bool face_polygon(const model::Model& m, int face, std::vector<Vec>& polygon);
// Keeps the results of a crossing made elsewhere for gucele, as an operator call does.
void hold_results(std::vector<int> results);

}  // namespace host::kernel

extern "C" {
// The operators on two supports: plane/face, plane/surface, face/face, surface/face and
// surface/surface (option is not read). count the number of result lines, first the first; the
// others through gucele.
int gscxpf(const int* n, const int* plane, const int* face, const int* option, int* count, int* first, int* ier);
int gscxps(const int* n, const int* plane, const int* surface, const int* option, int* count, int* first, int* ier);
int gscxff(const int* n, const int* face1, const int* face2, const int* option, int* count, int* first, int* ier);
int gscxsf(const int* n, const int* surface, const int* face, const int* option, int* count, int* first, int* ier);
int gscxss(const int* n, const int* surface1, const int* surface2, const int* option, int* count, int* first,
           int* ier);
// The i-th result (i from 2) of the last operator call.
int gucele(const int* i, int* element, int* ier);
// The intersection lines of the faces of a skin (or of a plane, surface or face) with another
// support or skin, as a new stack (option and x are not read).
int gsmxk2(const int* n, const int* skin, const int* other, const int* option, int* curves, int* x, int* ier);
// The curve element of an edge: in this store a face's edges are its boundary curves themselves
// (existing 1).
int gscted(const int* n, const int* edge, int* curve, int* existing, int* ier);
// The plane through a point element normal to a curve at the point's foot on it (0 when the curve
// has no tangent there). Given a line and a plane or planar surface: the plane through the line
// normal to that plane (kBadValue for a line along its normal).
int gspnel(const int* n, const int* point, const int* curve, int* plane, int* ier);
// The faces other than face whose boundary holds the edge (mode 1): count of them in a new host
// array of 4-byte items addressed from base, as giali4 gives it (handle, offset).
int facdi4(const int* face, const int* edge, const int* mode, const void* base, int* result, int* count, int* ier);
}

// The line where two planes meet (parallel 0, a new line running on both ways), or parallel 1 and
// no line.
int gslxpp(const int* n, const int* first, const int* second, int* parallel, int* line, int* ier);
