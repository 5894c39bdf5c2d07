#pragma once
// The host drafting module's records (HM011) that the drafting-view module relies on: the
// model's drafting standard settings, the automatic identifiers of views, and a view's record.
// They are kept as parameters of the model (the settings, the identifier counter) and of the
// view element (its record values), so the model file keeps them.
#include <cstddef>

extern "C" {

// Standard settings by 8-character key; the first letter gives the type: I integer, N integer
// (the length used of the matching C setting), C text (value_len characters: 8, 32 or 80), R a
// real (a double, value_len 8). A value is an int for I and N keys, a text field for C keys. A
// setting never written reads as 0 or blanks. Any other first letter, or a text longer than 80, is refused with the values as
// they were.
int a10rst(const int* n, const char* key, void* value, int* ier, std::size_t key_len, std::size_t value_len);
int a10mst(const int* n, const char* key, const void* value, int* ier, std::size_t key_len, std::size_t value_len);

// The next identifier of the model's views: letters (A, B, ... Z, AA, ...) for the pattern
// "ZAB", numbers for a blank pattern; at most 8 characters, with its length. `result` gets the
// identifier's serial number. A10AS2 takes the view type as well (the same numbering); given a
// pattern that is itself an identifier, it answers result 1 with that identifier when it can be
// given, else -1 (another view bears it) or -2 (refused) as A10AIV does (view_identifiers.h),
// with the next free one in letters.
int a10ais(const int* n, const char* pattern, const int* pattern_len, int* result, char* ident, int* ident_len,
           int* ier, std::size_t pattern_size, std::size_t ident_size);
int a10as2(const int* n, const char* pattern, const int* pattern_len, const int* type, int* result, char* ident,
           int* ident_len, int* ier, std::size_t pattern_size, std::size_t ident_size);

// The drafting record of an element: the element itself when it is a view, else 0.
int a10rjo(const int* n, const int* elem, int* record, int* ier);
// Sets the identification value of a view's record; A10RIV reads it (0 when never set).
int a10miv(const int* n, const int* record, const int* value, int* ier);
int a10riv(const int* n, const int* record, int* value, int* ier);

// A view's update indicator and date (A10MVI writes, A10RVI reads); the status word of the
// update that follows (A10MSG); the view computation: mode 1 opens it, mode 2 draws every view
// whose indicator is set anew and clears the indicator. A view is drawn from the model's points,
// lines, circles and ellipses, projected onto its plane, placed by its scale, angle, origin and
// mirror flag and clipped to its frame; its earlier drawing goes once the new one is complete.
int a10mvi(const int* n, const int* view, const int* indicator, const int* date, int* ier);
int a10rvi(const int* n, const int* view, int* indicator, int* date, int* ier);
int a10msg(int* status);
int a10com(const int* n, const int* mode, const int* status, int* ier);

// Rewrites a background plane's origin and two axes (the values gcrbpl gives), the axes made unit
// vectors. Values that are not finite, or axes that span no plane, are refused with the plane as
// it was.
int gicbpe(const int* n, const int* bplane, const double* origin, const double* u, const double* v, int* ier);

// The host kind of a view (0: ordinary, the only kind this store makes).
int girvio(const int* n, const int* view, int* kind, int* ier);
// Projects a space point into the current view: a new drafting point on the view's plane, where
// the view's drawing puts that point.
int gdo2pt(const int* n, const int* point, int* draft_point, int* ier);
// Projects a space line into the current view: a new unbounded drafting line on the view's plane
// (its data the unit normal and offset, as every drafting line's) in the view's own coordinates,
// those that its draft positions come back to without the view's origin, scale and angle.
// kBadValue for a line seen end on. Another bounded curve gives a drafting line string through
// its points in the same coordinates.
int gixprd(const int* n, const int* line, int* draft_line, int* ier);

// The current view's matrix (12 doubles, three rows of three coefficients and a constant): a space
// point to the view's own x and y, as its drawing places it before its scale, angle and origin,
// and its height above the view's plane. PRLN carries a line given by two points and a direction
// through such a matrix: the vector between the points' images (first minus second) and the
// direction's image, three values each.
int matpro(const int* n, double* matrix, int* ier);
void prln(const double* matrix, const double* first, const double* second, const double* direction, double* out);

}  // extern "C"
