// The geometric work of one cut in a split: the kept end of a member and its relimited spine,
// the member cut along its spine, and the plate cut through the face its solid is made from.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

extern "C" {

int sh2fse(const int*, const int*, const int*, int*, int*, int*, int*, int* relim, int* ier) {
    *relim = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}
int sh2csl(const int*, const int*, const int*, const int*, const int*, const int*, double*, int* ier) {
    return host::fail(ier, host::err::kRoutineNotFound);
}
int sh2cfp(const int*, const int*, const int*, int*, int*, int* ier) {
    return host::fail(ier, host::err::kRoutineNotFound);
}
int sh2cfl(const int*, const int*, const int*, const int*, int* ier) {
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // extern "C"
