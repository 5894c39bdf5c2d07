#pragma once
// A view's drafting records (HM011), kept with the view in the model file. Every routine takes
// the model first and a view that must be one (kNoSuchElement, kWrongKind); a stored record of
// another form is refused with kBadValue and left as it is. Lists handed back are new host
// stacks of element identifiers (element size 4) that the caller frees.
#include <cstddef>
#include <optional>
#include <string>

#include "host/model/model.h"

extern "C" {

// How the view was made: a type, an identification text of text_len characters (at most
// text_size and 80), a display code and the values of two integer standard settings named by
// their keys. A10ROP gives 1 when the view has the record, its type, display code and the first
// setting's value; zeros when it has none.
int a10cop(const int* n, const int* view, const int* type, const char* text, const int* text_len, const int* display,
           const char* exact_key, const char* attr_key, const int* text_size, int* ier, std::size_t text_chars,
           std::size_t exact_len, std::size_t attr_len);
int a10rop(const int* n, const int* view, int* values, int* ier);
// Rewrites the type of the view's record (kNoSuchElement when it has none).
int a10mit(const int* n, const int* view, const int* type, int* ier);
// A copy of a view to show a detail of it: a new background plane as the view's, in its
// workspace, and a view of that plane in the view's draft, placed as the view, with the view's
// record under the text given (text_len characters, at most text_size and 80) and its clipping
// record. Its drawing, identification text and callout stay with the view.
int a10cvd(const int* n, const int* view, const char* text, const int* text_len, int* copy, int* ier,
           std::size_t text_size);

// Deletes the view with its records and its drawing.
int a10dvi(const int* n, const int* view, int* ier);

// The identification text: three show values (identification, scale, rotation) and the draft
// point it stands at, which is its text element; A10CTX gives that element and its position.
// A10RTX: flag 1 when the view has one, and its show values; A10STX its element; A10MTX
// rewrites the show values; A10DTX deletes it.
int a10ctx(const int* n, const int* view, const int* ident, const int* scale, const int* rotation, const int* point,
           int* text, double* position, int* ier);
int a10rtx(const int* n, const int* view, int* flag, int* values, int* ier);
int a10stx(const int* n, const int* view, int* text, int* ier);
int a10mtx(const int* n, const int* view, const int* values, int* ier);
int a10dtx(const int* n, const int* view, int* ier);

// The callout: A10CCA makes one of a type 1 to 4 for the view, from another view (0: none),
// on an element (0: none), along a direction (3 doubles), in place of any it had. A10RCA gives its list
// of elements (0 when the view has none), A10RCT its type (0: none). Its further record, four
// reals, two draft point elements and a word, is read and written by type: CP for type 1, CS
// for types 2 and 4, CD for type 3; another type is refused. A10DCA deletes the callout.
int a10cca(const int* n, const int* view, const int* from, const int* type, const int* element,
           const double* direction, int* ier);
int a10rca(const int* n, const int* view, int* list, int* ier);
int a10rct(const int* n, const int* view, int* type, int* ier);
int a10rcp(const int* n, const int* view, double* reals, int* points, int* word, int* ier);
int a10mcp(const int* n, const int* view, const double* reals, const int* points, const int* word, int* ier);
int a10rcs(const int* n, const int* view, double* reals, int* points, int* word, int* ier);
int a10mcs(const int* n, const int* view, const double* reals, const int* points, const int* word, int* ier);
int a10rcd(const int* n, const int* view, double* reals, int* points, int* word, int* ier);
int a10mcd(const int* n, const int* view, const double* reals, const int* points, const int* word, int* ier);
int a10dca(const int* n, const int* view, int* ier);
// The callout's direction (three doubles) with two lists of the elements drawn for it and a
// word, all 0 here.
int a10rcv(const int* n, const int* view, int* temporary, int* second, int* word, double* vector, int* ier);
// The callout's presentation: representation, arrow type, anchor (three integers) and its length
// (the radius of a detail callout), zeros until A10MCR writes them; A10CCA makes a callout without
// one. Both refuse a view without a callout.
// Kept apart from the further record, whose first three reals are the callout's direction (what
// the modification and plane-callout steps read through CP, CS and CD). The panel steps erase the
// work elements a reader of the presentation hands back, so A10RCR hands back copies: new drafting
// points where the callout's own display points stand (0 where it has none), the caller's to
// erase. The point elements CP and CD hand back are the callout's own and are not to be erased.
int a10rcr(const int* n, const int* view, int* values, double* length, int* work, int* ier);
int a10mcr(const int* n, const int* view, const int* values, const double* length, int* ier);

// The switch lists of 3D elements: hidden-line (SH), projection (SP) and cut (SS). A read gives
// a new stack (empty when none was written); a write takes the elements of a stack.
int a10rsh(const int* n, const int* view, int* stack, int* ier);
int a10rsp(const int* n, const int* view, int* stack, int* ier);
int a10rss(const int* n, const int* view, int* stack, int* ier);
int a10msh(const int* n, const int* view, const int* stack, int* ier);
int a10msp(const int* n, const int* view, const int* stack, int* ier);
int a10mss(const int* n, const int* view, const int* stack, int* ier);
int a10dsh(const int* n, const int* view, int* ier);
int a10dsp(const int* n, const int* view, int* ier);
int a10dss(const int* n, const int* view, int* ier);

// The view's lock word (0 when never written).
int a10rlk(const int* n, const int* view, int* lock, int* ier);
int a10mlk(const int* n, const int* view, const int* lock, int* ier);

// Links kept by the view computation: A10LSD the view's drafting elements made from a 3D element
// (0 when none); A10LSS the 3D element a drafting element was made from and its view (0 and 0
// when it was not); A10R3D flag 1 when the drafting element was made from that 3D element.
int a10lsd(const int* n, const int* view, const int* elem, int* list, int* ier);
int a10lss(const int* n, const int* elem, int* source, int* view, int* ier);
int a10r3d(const int* n, const int* elem, const int* source, int* flag, int* ier);

}  // extern "C"

namespace host::drafting {
// The identification text a view was made with, which names a view that has no identifier of
// its own; nothing when it has none (or its record is of another form).
std::optional<std::string> identification_text(const host::model::Model& m, int view);
}  // namespace host::drafting
