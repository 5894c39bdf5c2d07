// A free part split in two by a plane, a reference plane or another part.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

extern "C" {

int sh2spl(const int*, const int* part, const int* splitter, int* kept, int* newpart, int* status, int* ier) {
    (void)splitter;
    *kept = *part;
    *newpart = 0;
    *status = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // extern "C"
