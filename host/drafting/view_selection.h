#pragma once
// What the host tells of a picked drafting element for the view selection: the view whose callout
// it is, how a view treats a 3D element, and the announcement of a view to the visualisation.

extern "C" {

// The view whose callout holds the drafting element, in its list or as one of its display points
// (0 when none does).
int a10rcj(const int* n, const int* elem, int* view, int* ier);
// How the view treats the 3D element: first 1 when the view's drawing holds elements made from it,
// 2 when it is also on the view's projection switch list, else 0; second 3 when it is on the cut
// switch list, 4 when on the hidden-line list, else 0.
int a10lcd(const int* n, const int* view, const int* source, int* first, int* second, int* ier);

// The visualisation's number of an element reference (this host's references are element numbers).
int auxnum(const int* ref, int* number, int* ier);
// The visualisation's supervision words (four) and a value; kept for the next announcement.
int vemsup(const int* words, const int* value, int* ier);
// Announces the element of the number to the visualisation (mode 0: as the one it shows).
int visen2(const int* mode, const int* number, int* ier);

}  // extern "C"

namespace host::drafting {
// The element the visualisation was last announced (0: none since the start).
int visualised_element();
}  // namespace host::drafting
