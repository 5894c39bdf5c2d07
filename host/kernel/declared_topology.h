#pragma once
// What the kernel answers about a solid's faces and skins and the cut of a face by a cutting
// element: declared results (host/kernel/declared.h), keyed by the call's element inputs.
//
//   girtof  key "rep"              ints: element, kind, element, kind ... (8-byte entries)
//   girrsk  key "rep entry"        the skin: its first element made, else its first integer
//   gcwked  key "skin"             lists[0]: the edges
//   gskrks  key "face cutter sign" lists[0]: the kept pieces, lists[1]: the removed ones
//           (undeclared: the cut of planar faces by a plane, computed)
//   gw3an6  key "element"          the axis system: its first element made
#include <cstddef>

extern "C" {

// The faces of a representation: a new list of 8-byte entries (element, kind); 0 when none.
int girtof(const int* n, const int* representation, int* faces, int* ier);
// The skin of a face entry of a representation (0 when none).
int girrsk(const int* n, const int* representation, const int* entry, const int* a, const int* b, int* skin,
           int* ier);
// The edges of a skin as a new list.
int gcwked(const int* n, const int* skin, int* edges, int* ier);
// Cuts a face by a cutter: new lists of the pieces on the side sign keeps and on the other side.
int gskrks(const int* n, const int* face, const int* cutter, const int* sign, const int* option, int* kept,
           int* removed, int* ier);
// A temporary axis system of an element (a face): the caller reads its matrix and erases it.
int gw3an6(const int* n, const int* element, int* axis, int* ier);

}  // extern "C"
