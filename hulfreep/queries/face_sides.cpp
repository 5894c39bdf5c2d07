// The side of face sets against a reference element, and the faces of a part by side.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

namespace {
int face_sides_pending(int* ier) { return host::fail(ier, host::err::kRoutineNotFound); }
}  // namespace

extern "C" {

int sh2ffa(const int*, const int*, const int*, const int*, const int*, const double*, const int*, const int*,
           const int*, const int*, int*, int*, int*, int* ier) {
    return face_sides_pending(ier);
}
int gj7ffmt(const int*, const int*, int*, int*, int*, int*, int*, int*, int*, int*, int*, int*, int* ier) {
    return face_sides_pending(ier);
}

}  // extern "C"
