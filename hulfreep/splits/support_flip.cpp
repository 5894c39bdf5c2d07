// A plate's support moved to its other face.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

extern "C" {

int sh2fsp(const int*, const int*, int* ier) { return host::fail(ier, host::err::kRoutineNotFound); }

}  // extern "C"
