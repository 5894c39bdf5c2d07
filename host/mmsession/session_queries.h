#pragma once
// What the session tells of its loaded models (HM022): the overlays loaded with a model and where
// an overlay's model header lies in the host area `vir` (headers.h).
extern "C" {

// The number of overlays loaded with a host model number (0 when it has none or none are loaded).
int gionum(const int* number, int* count, int* ier);
// The `vir` header offset of overlay k (1 to the count) of the current model: the header of the
// host model its model object's zone object holds in memory. Refused when there is none.
int lecvir8(const int* k, int* offset, int* ier);

}  // extern "C"
