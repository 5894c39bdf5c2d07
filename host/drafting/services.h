#pragma once
// Further host services of the drafting-view steps: the graphic attribute word, the length of a
// character chain, the marker point of a symbol, the draft context, the update mark and cut data
// of a view, the copy of its drafting settings, functional levels, the messages shown on the
// graphic screen, the association service and the 2D and 3D vector routines.
#include <cstddef>
#include <string_view>

extern "C" {

// The graphic attribute word of four values (each 0 to 255; others are refused); GBRCOH gives them back.
int gbucoh(const int* a, const int* b, const int* c, const int* d, int* word, int* ier);
int gbrcoh(const int* word, int* values);
// Mode 2: the length of the text without its trailing blanks; other modes give it unchanged.
int gumkhn(const int* mode, const char* text, int* length, int* ier, std::size_t text_len);
// A drafting point element of a host symbol number (0 to 99) at x, y.
int gcdtpt(const int* n, const int* symbol, const double* x, const double* y, int* elem, int* ier);
// The draft context: the current draft (kNoSuchElement when the model has none).
int gircda(const int* n, int* context, int* ier);
// A view's update mark (A10MLU writes, A10RLU reads; 0 when never written).
int a10mlu(const int* n, const int* view, const int* value, int* ier);
int a10rlu(const int* n, const int* view, int* value, int* ier);
// A view's cut data: two lists (new host stacks, the caller's to free; empty for a view without a
// cut record) and two integers (the case, 0). A10CCU writes the record (sections.h).
int a10rcu(const int* n, const int* view, int* first, int* second, int* values, int* ier);
// Copies the drafting settings of a view (its layer filter and switch lists) to another view.
int a10smc(const int* n, const int* from, const int* to, int* ier);
// Whether a functional level (16 characters, blank-padded) is active: active gets 1 or 0.
int ravaro(const char* name, int* active, int* ier, std::size_t name_len);
// The association service for a view before its deletion.
int g6atec(const int* n, const int* view, int* ier);

// The host interaction area; word 79 (comint[78]) names the view of the last indication, 0 when
// the host did not say.
extern int comint[128];
// The element reference of an interaction word (this store's references are element numbers).
int rekv2d(const int* word, int* graphic);
// The type codes of an element with a third: 1 when it was made temporary, else 0.
int girtp3(const int* n, const int* elem, int* type, int* form, int* third, int* ier);
// Temporary creation: the next element made in the model is temporary (it goes with the others
// when temporary mode ends).
int gictem(const int* n, int* ier);

// Shows (flag 1) or stops showing (0) an element in the host's alternative to highlighting.
int giitnp(const int* n, const int* elem, const int* flag, int* ier);
// A view's list of cut bodies (a new host stack, empty here), the number of its section bodies
// (0 here) and its presentation: two words, the first a GBUCOH word of the hidden-line values (0
// when never written; A10MPR writes them).
int a10rub(const int* n, const int* view, int* stack, int* ier);
int a10asb(const int* n, const int* view, int* count, int* ier);
int a10rpr(const int* n, const int* view, int* values, int* ier);
int a10mpr(const int* n, const int* view, const int* values, int* ier);

// Dimension 3: the vector product of the two vectors of pair into out (3 values). Dimension 2:
// the third component of the product of the two plane vectors into out[0], out[1] 0.
int ynvvvv(const int* dim, const double* pair, double* out);
// The parameter t of the foot of point on the line through a and b, in dimension 2 or 3; 0 when
// a and b coincide.
int ynjool(const int* dim, const double* point, const double* a, const double* b, double* t);
// The part of vec that lies in the plane (dimension 3) or on the line (2) normal to normal, into
// out; vec itself for a zero normal.
int ynjovh(const int* dim, const double* normal, const double* vec, double* out);

}  // extern "C"

namespace host::drafting {
// Turns a functional level on or off for the session (all are off at start).
void set_functional_level(std::string_view name, bool active);
}  // namespace host::drafting
