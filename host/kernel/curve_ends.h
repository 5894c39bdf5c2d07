#pragma once
// End points of curves as point elements, where a line meets a curve, and the straight line a
// curve stands for.

extern "C" {
// Point elements at the start and the end of a line, curve or composite curve of a model (the two
// flags are not read).
int gsoill(const int* model, const int* curve, const int* flag1, int* start, const int* flag2, int* end, int* ier);
// The same for a curve (3), a circle (20) or a composite curve (24): its two end point elements.
int gsoicl(const int* model, const int* curve, int* start, int* end, int* ier);
// The end point elements of a line, curve or composite curve on a new host stack of native
// 4-byte handles, and their count: the start and the end; for a conic (types 20 to 23) the centre
// and the middle point come first, the start and the end are items 3 and 4. The flag is not read.
int gsoiet(const int* model, const int* curve, const int* flag, int* count, int* stack, int* ier);
// A space line between two point elements.
int gslcoo(const int* model, const int* start, const int* end, int* line, int* ier);
// Where a line meets a curve within the model's point tolerance: count 0 or 1 and a new point
// element at the meeting nearest the line's start. A meeting declared for the curve
// (host/kernel/declared.h, key: the curve) is played instead: the points it makes, the first
// handed out.
int gsoxlc(const int* model, const int* line, const int* curve, int* count, int* point, int* ier);
// The straight line a line or a curve stands for: a new line between its ends when every point of
// it lies within the model's point tolerance of that chord, else 0.
int j70xctl(const int* model, const int* curve, int* line, int* ier);
// A new single curve (3) with the geometry of a composite curve (24), or of any curve gsctmp takes.
int j70xctc(const int* model, const int* curve, int* single, int* ier);
}
