#pragma once
// What computing a list of views needs of the drafting module, for the update panel's request.

extern "C" {

// The index and data memory (kilobytes) of computing the views of the host stack of 4-byte view
// numbers, as a10mem gives them (resources.h); kBadValue for another stack or a number that
// names no view.
int a10cir(const int* n, const int* views, int* index_need, int* data_need, int* ier);

}  // extern "C"
