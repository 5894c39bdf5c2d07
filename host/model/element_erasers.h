#pragma once
// The erasers of skins, faces, volumes and solids, and the elements built on an element.
#include <vector>

#include "host/model/model.h"

namespace host::model {
namespace kind {
inline constexpr int kSolidSurface = 16, kSolid = 17;
}  // namespace kind

// Elements built on an element, beside the faces whose basis it is (girprs, gircas); reset
// forgets them.
void set_built_on(const Model& m, int elem, std::vector<int> elements);
void reset_built_on() noexcept;
// Hangs the result of a solid-modeller operation on a solid, first in its relation 2 (gircas).
void hang_result(const Model& m, int solid, int result);

}  // namespace host::model

extern "C" {
// A new stack of the elements built on an element (selector 4: the faces it is the basis of and
// those set_built_on names), 0 when there are none; gircas for solids, whose selector 2 gives the
// results of operations hung on the solid, the latest first.
int girprs(const int* n, const int* elem, const int* selector, int* stack, int* ier);
int gircas(const int* n, const int* elem, const int* selector, int* stack, int* ier);
// Keeps a surface standing while the elements built on it are erased (nothing to do here).
int gcwsip(const int* n, const int* surface, int* ier);
// Prepares a solid of subtype 2 for its erasure (nothing to do here).
int mfaefb(const int* n, const int* solid, int* ier);
// The solid eraser: erases an element of the current model, of any kind.
int soxeff(const int* elem, int* ier);
// Erases a ship object's element, a solid (type 17) or another, with option 1.
int gj7eras(const int* n, const int* elem, const int* option, int* ier);
}
