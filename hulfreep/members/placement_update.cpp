// T members placed on the web's centre moved to the web's side, kept where they were by half the
// web thickness.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

extern "C" {

int j70upts(const int*, const int*, int* done, int* spare, int* ier) {
    *done = 0, *spare = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}
int j70uptc(const int*, const int*, int* side, int* ier) {
    *side = 1;
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // extern "C"
