#pragma once
// The clipping record of a view: the profile that bounds what its computation draws (a polygon
// of drafting points in the view's own coordinates) and the surface it was given, if any.

extern "C" {

// Writes the record from a host stack of 4-byte elements: its drafting points in order (at least
// three), then, when surface is 1, the surface element (kept by number, not read). The points'
// coordinates are kept, so the elements may go after. kBadValue for fewer than three points or
// more than this store keeps, kWrongKind for an entry that is no drafting point.
int a10ccl(const int* n, const int* view, const int* stack, const int* surface, int* ier);
// Flag 1 when the view has a clipping record, else 0.
int a10acl(const int* n, const int* view, int* flag, int* ier);
// Deletes the view's clipping record (none is no error).
int a10dcl(const int* n, const int* view, int* ier);

}  // extern "C"
