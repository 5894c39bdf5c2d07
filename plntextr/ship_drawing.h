#pragma once
// The ship discipline's drawing routines: polylines of curves, the plane cut test, replacement of
// a drawn object's graphics, traces in a plane, profile cutouts and hull-form entries. Host
// calling convention: every argument by reference, ier last, true on failure.
#include <cstddef>

extern "C" {
// A polyline element from a curve: two points for a line or a composite curve (its ends), else
// points along it at density 1. Failures go on the ship error stack under the routine's name.
int rtbzpll(const int* model, const int* curve, int* polyline, int* ier);
int j70zpll(const int* model, const int* curve, int* polyline, int* ier);
// A polyline through points evaluated along a curve, density the point count per span asked of
// the host.
int rtcvpl(const int* model, const int* curve, const int* density, int* polyline, int* ier);
// Whether the view plane is taken to meet an element's box: code 1, else 2.
int rtcutpl(const int* model, const int* element, const int* plane, int* code, int* ier);

// Puts element (0: no graphics) in place of a drawn object's own graphics in its graphic-element
// list (28-byte entries, the replacement sub-list handle in the second word).
int rtbgrep(const int* model, const int* list, const int* element, int* ier);
// The polyline of the trace in a plane of the plate group of the object an object belongs to (0
// when there is none).
int rtaubhl(const int* model, const int* object, const int* plane, int* polyline, int* ier);
// The 2D element of the trace of a list of elements in a plane, with the graphic attributes of
// the list's last element (0 when there is no trace); rtaubhp trims it to the first object of the
// box list, across the box's first axis for a trace kind "DECK", else across its third axis.
int rtaubhd(const int* model, const int* elements, const int* plane, int* element, int* ier);
int rtaubhp(const int* model, const int* elements, const int* plane, const char* kind, const int* boxes,
            int* element, int* ier, std::size_t kind_len);

// Whether a face-on part is to be replaced by its exact solid ("VLKJQR.SOLID.EXACT", true when
// the declaration cannot be read).
int rtbadp();
// Draws a profile's cutouts, projected onto its skin and shifted along its axis, into the
// replacement sub-lists of its graphic-element list. Never fails: problems are printed.
int rtbcupr(const int* model, const int* profile, const int* plane, const int* list, int* ier);

// Appends the model's hull forms to a ship object list as stiffener entries when the list holds
// a stiffener and the hull attachment setting is on; both flags are given.
int rtbhat(const int* model, const int* objects, int* stiffeners, int* attachment, int* ier);

// The positioned representation of a part in place of its graphics (its representation code in
// status), by the view's tolerance and normal, the drawing's joint links and direction table.
int rtbpoge(const int* model, const int* view, const double* tolerance, const double* normal, const int* object,
            const int* joints, const char* cls, const int* directions, const int* list, int* status, int* ier,
            std::size_t cls_len);
}
