#pragma once
// The space-request task module (HM274) as the content query uses it.
#include <cstddef>

extern "C" {

// Given a stack of boxes (48 bytes: six reals each), a new stack of boxes of the same layout; the
// work word receives the number of boxes. The stand-in hands back a copy.
int csbqzez(const int* boxes, int* new_boxes, int* work, int* ier);

}  // extern "C"
