#pragma once
// Offsets of curves on supports: foot points of a point on a curve, the kind of a curve from its
// definition block, a line between two points, the offset of a planar curve in its plane (our
// own kernel), and the offsets on surfaces and skins (declared).
#include "host/model/model.h"

extern "C" {
// The foot points of a point element on a curve as new point elements on a new host stack of
// 4-byte entries (here the one nearest foot), with their count.
int gsopom(const int* n, const int* point, const int* curve, int* count, int* candidates, int* ier);
// The kind of a single curve from its definition block (block3) and limits (block2; this store
// keeps both in the one block of the curve, so the same words may come twice), each with its
// size in words: 1 straight (v1 its unit direction, v2 and v3 its ends), 2 lying in one plane (v1
// the plane's unit normal), 3 another curve.
int typcrv(const host::model::Word* block3, const int* size3, const host::model::Word* block2, const int* size2,
           int* kind, double* v1, double* v2, double* v3, int* ier);
// A new line of the current model from the point v2 to the point v3 (the two words around them
// are not read): its reference.
int defln2(const int* a, const double* v2, const double* v3, const int* b, int* line, int* ier);
// A new curve of a model offset from a curve of straight pieces and arcs in its own plane, the
// distance at both ends (they must be equal here) to the left of the curve about the plane's
// normal; kWrongKind for a curve with no plane or of other pieces.
int gscocv(const int* n, const int* curve, const double* start_distance, const double* end_distance, int* result,
           int* ier);
// The offset of a curve on a surface or face by a signed distance (declared, key "support
// curve"): the element made, 0 for none.
int gsccos(const int* n, const int* support, const int* curve, const double* distance, int* x, int* result,
           int* ier);
// The offset curves of a curve on a skin (declared, key "skin curve option"): a new host stack of
// them.
int gscoff(const int* n, const int* skin, const int* curve, const int* option, const double* distance, int* results,
           int* ier);
// What hangs on a face: three new host stacks; the second lists its boundary curves that no other
// face uses, to erase with the face when flag comes back 1.
int gsfaed(const int* n, const int* face, int* x, int* flag, int* first, int* second, int* third, int* ier);
}
