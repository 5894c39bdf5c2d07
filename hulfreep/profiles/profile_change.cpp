// A member's profile changed to the contour of a section: from the profile library, from a sketch
// of its dimensions, or from the contour the host gives for it.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

extern "C" {

int sh2cpsf(const int*, const int*, const int*, int* ier) { return host::fail(ier, host::err::kRoutineNotFound); }
int sh2prcn(const int*, const int*, const char*, const int*, const int*, int* status, int* ier, std::size_t) {
    *status = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // extern "C"
