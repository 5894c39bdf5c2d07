#pragma once
// The host face reader that the drafting-view module hands a picked face.

extern "C" {

// The reference surface of a face (the element itself here), its reference geometry (twelve
// reals, zeros here) and its class (30: a face of no special kind; a face of a solid gives its
// surface kind when it has one). kNoSuchElement for an
// element that does not exist.
int a1iicl(const int* n, const int* face, int* surface, double* geometry, int* face_class, int* ier);

}  // extern "C"
