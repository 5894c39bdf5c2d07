// An existing free plate: whether its geometry is newer than its recorded stamp, and its limits
// fitted to a new contour.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

extern "C" {

int sh2tufp(const int*, const int*, int*, int*, int*, int* ier) { return host::fail(ier, host::err::kRoutineNotFound); }
int sh2rlfp(const int*, const int*, const int*, const int*, int*, const int*, int*, int* ier) {
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // extern "C"
