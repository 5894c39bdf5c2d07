#pragma once
// The records of a view that say how its next generation is drawn (fillets and axes,
// graphic-attribute mode, layer of the earlier generation's elements; the default pattern is in
// view_patterns.h) and the drawing setups of a model that give a view its graphic attributes.
#include <string_view>

#include "host/model/model.h"

extern "C" {

// The fillet word, 100 x axis code + fillet code (0 when never written).
int a10rfi(const int* n, const int* view, int* word, int* ier);
int a10mfi(const int* n, const int* view, const int* word, int* ier);
// The graphic-attribute mode: 0 as in 3D, 1 standard; other values are refused.
int a10rps(const int* n, const int* view, int* mode, int* ier);
int a10mps(const int* n, const int* view, const int* mode, int* ier);
// The layer that receives the elements of the earlier generation, -1 to delete them; values
// outside -1 to 254 are refused. A10RLA reads it (-1 when never written).
int a10mla(const int* n, const int* view, const int* layer, int* ier);
int a10rla(const int* n, const int* view, int* layer, int* ier);

// A host list (4-byte entries, the caller's to end) of the model's drawing setups, 0 when it has
// none; the setup of a view (0 for none), and its assignment (0 removes it). A setup is an
// element of the model; one that no longer stands is refused.
int g6assu(const int* n, int* list, int* ier);
int g6arsu(const int* n, const int* view, int* setup, int* ier);
int g6aasu(const int* n, const int* view, const int* setup, int* ier);

}  // extern "C"

namespace host::drafting {
// Declares an element of the model a drawing setup (kept with the model); 0 or the host error.
int add_drawing_setup(host::model::Model& m, int elem);
}  // namespace host::drafting
