#pragma once
// The link from a view to the model element it shows: the 3D element its drawing was made from
// when it was made from that one element alone.

extern "C" {

// The model element a view is linked to, 0 when it is linked to none.
int a10smr(const int* n, const int* view, int* model, int* ier);
// Links a view to a model element: the one 3D element all of its drawn elements that came from
// the model came from; model 0, and no link written, when its drawing came from none or from
// several. The second and third arguments are not used here.
int a8dluv(const int* n, const int* a, const int* b, const int* view, int* model, int* ier);

}  // extern "C"
