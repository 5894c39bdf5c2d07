// Edits of a free member's swept solid: its placement and its length at one end.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

namespace {
int edits_pending(int* ier) { return host::fail(ier, host::err::kRoutineNotFound); }
}  // namespace

extern "C" {

int sh2mpaf(const int*, const int*, const int*, int* ier) { return edits_pending(ier); }
int sh2mfpl(const int*, const int*, const double*, const int*, int* ier) { return edits_pending(ier); }

}  // extern "C"
