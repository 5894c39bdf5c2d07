#pragma once
// PDMODSTO, model and detail storage: its entry routines in the host calling convention.
#include <cstddef>

extern "C" {

// The four words the host last gave DMWDRP (0 at load); the second is the switch between the
// two user exits of a long-field write.
int dmrdrp(int* w1, int* w2, int* w3, int* w4, int* ier);
int dmwdrp(const int* w1, const int* w2, const int* w3, const int* w4, int* ier);

}  // extern "C"
