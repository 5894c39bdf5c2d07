// The surface that carries a member, swept from its trace across its support.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

extern "C" {

int gj7bsup(const int*, const int*, int* support, int*, int* ier) {
    *support = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // extern "C"
