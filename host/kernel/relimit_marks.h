#pragma once
// Relimit marks of the skin form kernels: the objects that hold the relimiting faces or the
// relimiting curve of a relimit or break. A mark is an element of type 130, form 2, with the
// block of a fillet mesh object (skin_kernels.h): one record per face (the face, orientation 1,
// the items (skin, 1), (0, face) that name the face as the record's curve on the skin) and the
// faces; so the readers of mesh objects (gsamhn, gsfisk, skgcex) take marks as they are.
// gsdmhn (1, 0) deletes every mark.
#include "host/model/model.h"

namespace host::kernel {

inline constexpr int kRelimitMarkForm = 2;

}  // namespace host::kernel

extern "C" {
// The faces the propagation joins to the faces of a list for the relimit of a skin (mode 1; key
// "1 faces / skin"): the count and the declared first list, handed out; or the projection of a
// curve onto a skin (mode 0; key "0 curve skin"): the count (declared first integer) and the
// curve (its first element made, else its second integer).
int gscpc3(const int* n, const int* mode, const int* input, const int* skin, const int* one, const double* tolerance,
           int* count, int* output, int* ier);
// The skin's state saved into a new list (its faces), and given back (the list freed; mode -1).
int ytcbdf4(const int* skin, int* list, int* ier);
int ytcbdf3(const int* skin, const int* list, const int* mode, int* ier);
// A face added to the relimit mark of a skin; a mark of 0 makes a new mark and answers it.
int gsmmhn(const int* n, const int* face, const int* skin, int* mark, int* ier);
// The next skin of the model after previous (0: from the first) whose faces are bounded by the
// curve; end 1, next 0, when there is none left.
int gssked(const int* n, const int* curve, const int* reserved, const int* previous, int* next, int* end, int* ier);
// A new relimit mark made from a curve (key "curve"): its first element of type 130 made.
int gscmhn(const int* n, const int* curve, int* mark, int* ier);
}
