#pragma once
// The host's bookkeeping of ship-structure parts that a conversion or a refresh hands over: their
// drawing references, and their date and representation as of the change. Each passes through the call journal under its name, keyed by the part (and
// the representation for sh2date), and fails for a slot without a model.
#include <cstddef>

extern "C" {

// Refreshes the drawing references of a part.
int sh2sdrg(const int* model, const int* part, int* ier);
// Dates the part's change with its graphic representation (0 for none), and accepts the object
// layer's changes so far as a step; the option is not read.
int sh2date(const int* model, const int* part, const int* representation, const int* option, int* ier);

}  // extern "C"
