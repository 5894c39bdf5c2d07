// A member's profile rebuilt from the contour the host gives for its section.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

extern "C" {

int sh2rspf(const int*, const int*, const int*, int* ier) { return host::fail(ier, host::err::kRoutineNotFound); }

}  // extern "C"
