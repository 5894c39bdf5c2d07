#pragma once
// The host face reader that the drafting-view module hands a picked face.

extern "C" {

// The reference surface of a face (the element itself here), its reference geometry (twelve
// reals, zeros here) and its class (30 here: a face of no special kind). kNoSuchElement for an
// element that does not exist.
int a1iicl(const int* n, const int* face, int* surface, double* geometry, int* face_class, int* ier);

}  // extern "C"
