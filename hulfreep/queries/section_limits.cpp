// The six limits of a section and the support surface of a free part.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

namespace {
int section_limits_pending(int* ier) { return host::fail(ier, host::err::kRoutineNotFound); }
}  // namespace

extern "C" {

int f2rslim(const int*, const int*, const char*, int*, int*, int* ier, std::size_t) { return section_limits_pending(ier); }
int sh2gfsu(const int*, const int*, const int*, int*, int*, int*, int* ier) { return section_limits_pending(ier); }

}  // extern "C"
