// Ship direction words and the host's axis names, sections and the comparison of two limits.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

namespace {
int axes_pending(int* ier) { return host::fail(ier, host::err::kRoutineNotFound); }
}  // namespace

extern "C" {

int sh2usaxs(char*, int* ier, std::size_t) { return axes_pending(ier); }
int sh2uraxs(const int*, char*, char*, int* ier, std::size_t, std::size_t) { return axes_pending(ier); }
int sh2vsect(const int*, const char*, int*, int* ier, std::size_t) { return axes_pending(ier); }
int sh2vlim(const int*, const int*, const double*, const int*, const double*, int*, int* ier) {
    return axes_pending(ier);
}

}  // extern "C"
