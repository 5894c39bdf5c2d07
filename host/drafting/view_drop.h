#pragma once
// Dropping a view: its drawn elements become plain drafting elements of its plane, and the view
// is no longer drawn from the 3D model. The drawing-extraction framework's share of a picked
// element for a switch list.
#include "host/model/model.h"

extern "C" {

// Drops a view: the records of its drawing and of the 3D elements each drawn element came from
// go, its elements stay where they are, and the view computation leaves it alone from then on.
int a10ivi(const int* n, const int* view, int* ier);
// Adds the 3D elements a picked element stands for in the drawing-extraction framework to a host
// stack of 4-byte elements; this host has no extraction objects, so the element stands for itself.
int g6asel(const int* n, const int* elem, const int* stack, int* ier);

}  // extern "C"

namespace host::drafting {
// Whether a view was dropped; whether it is locked (a damaged lock record counts as locked).
bool dropped(const host::model::Model& m, int view);
bool locked(const host::model::Model& m, int view);
}  // namespace host::drafting
