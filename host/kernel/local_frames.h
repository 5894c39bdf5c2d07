#pragma once
// Local frames along curves and the inverse of a frame (our own analytic kernel). A frame is 12
// values as frame_transforms.h lays them out: the three axes, then the origin.
extern "C" {

// The inverse of a frame of 12 values (the flag is not read); kBadValue (the output untouched)
// for a frame whose axes span no space.
int gumin3(const double* frame, const int* flag, double* inverse, int* ier);
// With mode 1 (or 0, the swept form): a new element (62, as a transformation, unnamed) holding the local frame at a
// position of a curve (the index and parameter wsddow gives) in a plane: first axis the curve's
// tangent there, third the plane's normal, second the third × the first, origin the curve's
// point. The word and the second curve are not read. kWrongKind for a curve or plane
// that is none, kBadValue for another mode or a tangent along the normal.
int gcwswx(const int* n, const int* curve, const int* mode, const int* index, const double* parameter,
           const int* word, const int* curve2, const int* plane, int* element, int* ier);

}  // extern "C"
