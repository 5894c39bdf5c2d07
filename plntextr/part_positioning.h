#pragma once
// How a ship part is represented in a view, and its mark lines on the parts that support it.
// Host calling convention: every argument by reference, ier last before the character lengths,
// true on failure.
#include <cstddef>

#include "host/endian.h"
// The ship drawing's routines these call: graphics replacement, the plane cut test, the
// exact-solid option, profile cutouts and curve polylines.
#include "plntextr/ship_drawing.h"

namespace plntextr {

// Representation codes: not drawn, to be cut by the view plane, unchanged, its section, mark lines.
inline constexpr int kRepNone = 0, kRepCut = 1, kRepUnchanged = 2, kRepSection = 3, kRepMarks = 5;

// A link of the link pass: the supporting object, the part linked to it, the third object of the
// link and the mark curve computed for it.
struct LinkEntry {
    host::be_i32 part, linked, companion, geometry;
};
static_assert(sizeof(LinkEntry) == 16);
// A record of the graphic replacement's direction table: the object held as a real, its direction.
struct DirectionRecord {
    host::be_f64 key, direction[3];
};
static_assert(sizeof(DirectionRecord) == 32);

}  // namespace plntextr

extern "C" {

int rtbposi(const int* model, const int* plane, const int* part, const int* links, const char* cls,
            const int* faceon, const int* elements, int* code, int* ier, std::size_t cls_len);
int rtbpoge(const int* model, const int* view, const double* tolerance, const double* normal, const int* part,
            const int* joints, const char* cls, const int* directions, const int* elements, int* code, int* ier,
            std::size_t cls_len);
int rtbmkln(const int* model, const int* support, const int* part, const int* companion, const int* links,
            const int* development, int* marks, int* ier);


}  // extern "C"
