#pragma once
// Whether a view of the current draft already lies on a plane the host's plane service takes.

extern "C" {

// 0, or 1 with ier 20900 (or the host's number) when a view already lies on the plane element.
int a1sfdt(const int* model, const int* plane, int* special, int* ier);

}  // extern "C"
