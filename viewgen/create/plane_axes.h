#pragma once
// The axes of a view plane: U and V in the plane, W the viewing direction.

extern "C" {

// U, V and W of the plane element (three doubles each); keep 0 expresses them in the current
// axis system, any other keep leaves them absolute. special is 1 when the host's plane service
// took the plane. Always 0.
int a1plan(const int* model, const int* plane, const int* keep, double* u, double* v, double* w, int* special);

}  // extern "C"
