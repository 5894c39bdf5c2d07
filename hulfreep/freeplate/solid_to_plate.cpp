// A solid turned into a free plate: its plate body analysed, then a new plate made for it or the
// plate that owns it re-fitted.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

extern "C" {

int sh2rssp(const int*, int*, const int*, const int*, const char*, int*, int*, int* ier, std::size_t) {
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // extern "C"
